import QtQuick
import Quillmark.Account as Account

// The user-name change: one field, lower-cased by the presenter as it is typed.
AccountDialogFrame {
    id: root
    required property Account.ChangeUsernamePanel dialog
    required property Account.ProfileScreenPanel profileOwner
    visible: dialog.shown
    title: qsTr("Change user name")
    closeObjectName: "closeUsernameDialog"
    dialogX: dialog.dialogX
    dialogY: dialog.dialogY
    onCloseRequested: profileOwner.ChangeUsernameBtnTap(false)
    onKeyboardOpened: (positionY) => root.dialog.KeyboardOpen(positionY)
    onKeyboardClosed: root.dialog.KeyboardClose()
    editing: visible && (nameField.input.activeFocus)

    Column {
        width: parent.width
        spacing: Theme.spacingS
        FormField {
            id: nameField
            objectName: "newUsernameField"
            width: parent.width
            label: qsTr("New user name")
            placeholder: qsTr("Shown at the tables")
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase | Qt.ImhNoPredictiveText
            onEdited: (text) => root.dialog.newUsername = text
            onAccepted: root.dialog.UpdateUsernameBtnTap()
            Binding { target: nameField.input; property: "text"; value: root.dialog.newUsername }
        }
        AccountMessageLine {
            objectName: "usernameMessage"
            width: parent.width
            text: root.dialog.txtMessage
        }
        PrimaryButton {
            objectName: "updateUsernameButton"
            anchors.right: parent.right
            text: qsTr("Update user name")
            onClicked: root.dialog.UpdateUsernameBtnTap()
        }
    }
}
