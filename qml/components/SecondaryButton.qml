import QtQuick

// A secondary action: outlined, or `flat` for a text-only link-style button.
Item {
    id: root
    property alias text: label.text
    property bool flat: false
    property int fontSize: Theme.fontLabel
    property color textColor: flat ? Theme.accent : Theme.textPrimary
    signal clicked()

    implicitWidth: Math.max(flat ? 0 : 160, label.implicitWidth + 2 * Theme.spacingL)
    implicitHeight: flat ? Theme.touchTarget : Theme.controlHeight
    opacity: enabled ? 1.0 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        visible: !root.flat || area.pressed
        color: area.pressed ? Theme.panelRaised : "transparent"
        border.width: root.flat ? 0 : 2
        border.color: Theme.panelBorder
    }

    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingS
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: root.textColor
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        font.bold: !root.flat
    }

    MouseArea {
        id: area
        anchors.centerIn: parent
        width: Math.max(parent.width, Theme.touchTarget)
        height: Math.max(parent.height, Theme.touchTarget)
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
