import QtQuick
import Quillmark.Account as Account

// The settings panel in the lobby's content area: three on/off switches. Each shows what the
// presenter has stored; a tap asks the presenter to flip it.
Item {
    id: root
    required property Account.SettingsPanel panel
    visible: panel.shown

    Column {
        anchors.centerIn: parent
        width: 560
        spacing: Theme.spacingL

        SettingRow {
            switchName: "soundSwitch"
            text: qsTr("Sound")
            on: root.panel.soundImage === 1
            onFlipped: root.panel.SoundButtonTap()
        }
        SettingRow {
            switchName: "vibrationSwitch"
            text: qsTr("Vibration")
            on: root.panel.vibrationImage === 1
            onFlipped: root.panel.VibrationButtonTap()
        }
        SettingRow {
            switchName: "pushNotificationSwitch"
            text: qsTr("Push notifications")
            on: root.panel.pushNotificationImage === 1
            onFlipped: root.panel.PushNotificationButtonTap()
        }
    }

    // One switch on a raised row; the switch's own state always follows the presenter's.
    component SettingRow: Rectangle {
        id: row
        property alias text: toggle.text
        property string switchName
        property bool on: false
        signal flipped()
        width: parent ? parent.width : 0
        height: 76
        radius: Theme.radiusM
        color: Theme.panelRaised
        border.width: 1
        border.color: Theme.panelBorder
        Toggle {
            id: toggle
            objectName: row.switchName
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingL
            anchors.verticalCenter: parent.verticalCenter
            onToggled: row.flipped()
        }
        Binding { target: toggle; property: "checked"; value: row.on }
    }
}
