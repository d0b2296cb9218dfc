import QtQuick

// A compact dark pill button of the table screen, with an optional glyph before the label.
Item {
    id: root
    property alias text: label.text
    property string glyph: ""
    signal clicked()

    implicitWidth: row.implicitWidth + 2 * Theme.spacingM
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Button
    Accessible.name: label.text

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: area.pressed ? "#e61e2b25" : "#cc0b1410"
        border.width: 1
        border.color: "#664d6b5d"
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingS
        Text {
            visible: root.glyph.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: root.glyph
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
