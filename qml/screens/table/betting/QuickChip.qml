import QtQuick

// A small pill that sets the bet slider to a quick amount (a pot fraction or a multiple).
Item {
    id: root
    property alias text: label.text
    signal clicked()

    implicitWidth: Math.max(64, label.implicitWidth + 2 * Theme.spacingM)
    implicitHeight: Theme.touchTarget
    opacity: enabled ? 1.0 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: label.text

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: height / 2
        color: area.pressed ? Theme.panelBorder : Theme.panelRaised
        border.width: 1
        border.color: area.pressed ? Theme.accent : Theme.panelBorder
    }
    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontCaption
        font.bold: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
