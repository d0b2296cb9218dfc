import QtQuick
import Quillmark.Account as Account

// The chip transfer: the receiver's user name (lower-cased as it is typed), the amount (digits
// and one decimal point only) and the player's password.
AccountDialogFrame {
    id: root
    required property Account.TransferChipsPanel dialog
    required property Account.ProfileScreenPanel profileOwner
    visible: dialog.shown
    title: qsTr("Transfer chips")
    closeObjectName: "closeTransferDialog"
    dialogX: dialog.dialogX
    dialogY: dialog.dialogY
    onCloseRequested: profileOwner.TransferChips(false)
    onKeyboardOpened: (positionY) => root.dialog.KeyboardOpen(positionY)
    onKeyboardClosed: root.dialog.KeyboardClose()
    editing: visible && (receiverField.input.activeFocus || amountField.input.activeFocus || transferPassword.input.activeFocus)

    Column {
        width: parent.width
        spacing: Theme.spacingS
        Row {
            width: parent.width
            spacing: Theme.spacingM
            FormField {
                id: receiverField
                objectName: "receiverField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("Receiver")
                placeholder: qsTr("User name")
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhPreferLowercase | Qt.ImhNoPredictiveText
                onEdited: (text) => root.dialog.receiver = text
                onAccepted: amountField.forceActiveFocus()
                Binding { target: receiverField.input; property: "text"; value: root.dialog.receiver }
            }
            FormField {
                id: amountField
                objectName: "chipsAmountField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("Chips")
                placeholder: qsTr("Amount")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onEdited: (text) => root.dialog.chipsAmount = text
                onAccepted: transferPassword.forceActiveFocus()
                Binding { target: amountField.input; property: "text"; value: root.dialog.chipsAmount }
                Binding {
                    target: amountField.input
                    property: "validator"
                    value: RegularExpressionValidator { regularExpression: /[0-9]{0,12}([.][0-9]{0,2})?/ }
                }
            }
            FormField {
                id: transferPassword
                objectName: "transferPasswordField"
                width: (parent.width - 2 * parent.spacing) / 3
                label: qsTr("Your password")
                password: true
                onEdited: (text) => root.dialog.password = text
                onAccepted: root.dialog.SubmitButtonTap()
                Binding { target: transferPassword.input; property: "text"; value: root.dialog.password }
            }
        }
        AccountMessageLine {
            objectName: "transferMessage"
            width: parent.width
            text: root.dialog.txtMessage
        }
        PrimaryButton {
            objectName: "transferSubmitButton"
            anchors.right: parent.right
            text: qsTr("Send chips")
            onClicked: root.dialog.SubmitButtonTap()
        }
    }
}
