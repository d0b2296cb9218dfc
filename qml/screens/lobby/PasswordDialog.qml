import QtQuick
import Quillmark.Lobby as Lobby

// The table password dialog over a dimmed lobby. The field is bound both ways to the
// presenter's password, which clears it whenever the dialog opens.
Item {
    id: root
    required property Lobby.PrivateTablePasswordPopup popup
    visible: popup.visible
    anchors.fill: parent
    z: 50

    Rectangle { anchors.fill: parent; color: Theme.scrim }
    MouseArea { anchors.fill: parent } // the lobby underneath takes no taps

    Panel {
        accessibleRole: Accessible.Dialog
        accessibleName: root.popup.txtTitle
        anchors.centerIn: parent
        width: 560
        height: dialogColumn.implicitHeight + 2 * padding

        Column {
            id: dialogColumn
            width: parent.width
            spacing: Theme.spacingL

            Row {
                spacing: Theme.spacingM
                LockIcon { width: 26; height: 32; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    text: qsTr("Private table")
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                }
            }
            Text {
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: root.popup.txtTitle
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
            FormField {
                id: field
                width: parent.width
                password: true
                placeholder: qsTr("Table password")
                text: root.popup.password
                onEdited: (text) => root.popup.password = text
                onAccepted: root.popup.OnUnlockButtonTap()
                // Typing can end the binding above; the presenter clears the text on every opening.
                Connections {
                    target: root.popup
                    function onChanged() {
                        if (field.text !== root.popup.password)
                            field.text = root.popup.password
                    }
                }
            }
            Row {
                anchors.right: parent.right
                spacing: Theme.spacingM
                SecondaryButton { text: qsTr("Cancel"); onClicked: root.popup.OnCloseButtonTap() }
                PrimaryButton { text: qsTr("Unlock"); onClicked: root.popup.OnUnlockButtonTap() }
            }
        }
    }
}
