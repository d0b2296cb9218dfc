import QtQuick

// An on/off switch with a label. `checked` is the state; toggled(checked) reports a user change.
Item {
    id: root
    property bool checked: false
    property alias text: label.text
    signal toggled(bool checked)

    implicitWidth: track.width + (label.text.length > 0 ? Theme.spacingM + label.implicitWidth : 0)
    implicitHeight: Theme.touchTarget
    opacity: enabled ? 1.0 : 0.45
    Accessible.role: Accessible.CheckBox
    Accessible.name: label.text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: if (root.enabled) { root.checked = !root.checked; root.toggled(root.checked) }
    Accessible.onPressAction: if (root.enabled) { root.checked = !root.checked; root.toggled(root.checked) }

    Rectangle {
        id: track
        width: 52
        height: 30
        radius: height / 2
        anchors.verticalCenter: parent.verticalCenter
        color: root.checked ? Theme.accent : Theme.fieldBackground
        border.width: root.checked ? 0 : 1
        border.color: Theme.fieldBorder
        Behavior on color { ColorAnimation { duration: Theme.durationFast } }

        Rectangle {
            width: 24
            height: 24
            radius: 12
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? parent.width - width - 3 : 3
            color: root.checked ? Theme.textOnAccent : Theme.textSecondary
            Behavior on x { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }
        }
    }

    Text {
        id: label
        anchors.left: track.right
        anchors.leftMargin: Theme.spacingM
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        onClicked: {
            root.checked = !root.checked
            root.toggled(root.checked)
        }
    }
}
