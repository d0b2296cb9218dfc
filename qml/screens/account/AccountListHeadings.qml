import QtQuick

// The column headings over an account list: `columns` is a list of [title, width].
Row {
    id: root
    property var columns: []
    x: Theme.spacingL
    height: 34
    Repeater {
        model: root.columns
        Text {
            required property var modelData
            width: modelData[1]
            height: 34
            Accessible.role: Accessible.ColumnHeader
            Accessible.name: text
            verticalAlignment: Text.AlignVCenter
            text: modelData[0]
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1.5
        }
    }
}
