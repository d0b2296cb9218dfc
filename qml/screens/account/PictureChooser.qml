import QtQuick
import Quillmark.Account as Account

// The picture chooser: the built-in pictures (the highlighted one is sent by Select) and the
// player's own picture from the device (the gallery button).
AccountDialogFrame {
    id: root
    required property Account.SelectedAvatarPnel chooser
    required property Account.ProfileScreenPanel profileOwner
    visible: chooser.shown
    title: qsTr("Choose your picture")
    closeObjectName: "closePictureChooser"
    onCloseRequested: profileOwner.ChangeAvatarBtnTap(false)

    Column {
        width: parent.width
        spacing: Theme.spacingL

        AvatarStrip {
            anchors.horizontalCenter: parent.horizontalCenter
            chooser: root.chooser
        }

        Row {
            anchors.right: parent.right
            spacing: Theme.spacingM
            SecondaryButton {
                objectName: "ownPictureButton"
                text: qsTr("From my pictures...")
                onClicked: root.chooser.ChooseCustomProfile()
            }
            PrimaryButton {
                objectName: "selectAvatarButton"
                text: qsTr("Select")
                onClicked: root.chooser.SelectButtonTap()
            }
        }
    }
}
