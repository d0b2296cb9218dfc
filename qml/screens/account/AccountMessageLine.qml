import QtQuick

// A dialog's own message line (what a check refused); keeps its height while empty so the
// dialog does not jump.
Item {
    id: root
    property alias text: line.text
    implicitHeight: Theme.fontBody + Theme.spacingS
    Accessible.role: Accessible.AlertMessage
    Accessible.name: line.text

    Text {
        id: line
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        textFormat: Text.PlainText
        color: Theme.error
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        elide: Text.ElideRight
    }
}
