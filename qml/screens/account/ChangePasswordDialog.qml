import QtQuick
import Quillmark.Account as Account

// The password change: the current password, the new one and its confirmation. The fields are
// bound both ways to the presenter, which clears them whenever the dialog opens.
AccountDialogFrame {
    id: root
    required property Account.ChangePasswordPanel dialog
    visible: dialog.shown
    title: qsTr("Change password")
    closeObjectName: "closePasswordDialog"
    dialogX: dialog.dialogX
    dialogY: dialog.dialogY
    onCloseRequested: profileOwner.ChangePasswordBtnTap(false)
    onKeyboardOpened: (positionY) => root.dialog.KeyboardOpen(positionY)
    onKeyboardClosed: root.dialog.KeyboardClose()
    editing: visible && (oldField.input.activeFocus || newField.input.activeFocus || confirmField.input.activeFocus)
    required property Account.ProfileScreenPanel profileOwner

    Column {
        width: parent.width
        spacing: Theme.spacingS
        Row {
            width: parent.width
            spacing: Theme.spacingM
            FormField {
                id: oldField
                objectName: "oldPasswordField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("Current password")
                password: true
                onEdited: (text) => root.dialog.oldPassword = text
                onAccepted: newField.forceActiveFocus()
                Binding { target: oldField.input; property: "text"; value: root.dialog.oldPassword }
            }
            FormField {
                id: newField
                objectName: "newPasswordField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("New password")
                placeholder: qsTr("At least 6 characters")
                password: true
                onEdited: (text) => root.dialog.newPassword = text
                onAccepted: confirmField.forceActiveFocus()
                Binding { target: newField.input; property: "text"; value: root.dialog.newPassword }
            }
            FormField {
                id: confirmField
                objectName: "confirmPasswordField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("Confirm password")
                password: true
                onEdited: (text) => root.dialog.confirmPassword = text
                onAccepted: root.dialog.UpdatePasswordBtnTap()
                Binding { target: confirmField.input; property: "text"; value: root.dialog.confirmPassword }
            }
        }
        AccountMessageLine {
            objectName: "passwordMessage"
            width: parent.width
            text: root.dialog.txtMessage
        }
        PrimaryButton {
            objectName: "updatePasswordButton"
            anchors.right: parent.right
            text: qsTr("Update password")
            onClicked: root.dialog.UpdatePasswordBtnTap()
        }
    }
}
