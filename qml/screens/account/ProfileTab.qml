import QtQuick
import Quillmark.Account as Account

// The profile tab: the player's picture, name, e-mail and balance, and the buttons that open
// its four dialogs (the dialogs themselves lie over the whole account panel).
Item {
    id: root
    required property Account.ProfileScreenPanel profile
    visible: profile.shown

    Row {
        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingXl

        Rectangle {
            id: picture
            width: 200
            height: 200
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.panelRaised
            border.width: 4
            border.color: Theme.accent
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("Picture of %1").arg(root.profile.txtUsername)
            Image {
                anchors.fill: parent
                anchors.margins: 10
                source: root.profile.pictureSource
                sourceSize.width: 360
                sourceSize.height: 360
                fillMode: Image.PreserveAspectCrop
                smooth: true
                cache: false
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingM
            width: 420

            Text {
                objectName: "profileUsername"
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                text: root.profile.txtUsername
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontHeadline
                font.bold: true
            }
            Text {
                objectName: "profileEmail"
                visible: root.profile.emailRowVisible
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                text: root.profile.txtEmail
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLabel
            }
            Text {
                objectName: "profileBalance"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                text: root.profile.txtBalance
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
        }
    }

    Column {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingL
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.spacingM
        width: 340

        SecondaryButton {
            objectName: "changePictureButton"
            width: parent.width
            text: qsTr("Change picture")
            onClicked: root.profile.ChangeAvatarBtnTap(true)
        }
        SecondaryButton {
            objectName: "changePasswordButton"
            width: parent.width
            text: qsTr("Change password")
            onClicked: root.profile.ChangePasswordBtnTap(true)
        }
        SecondaryButton {
            objectName: "changeUsernameButton"
            width: parent.width
            text: qsTr("Change user name")
            onClicked: root.profile.ChangeUsernameBtnTap(true)
        }
        PrimaryButton {
            objectName: "transferChipsButton"
            visible: root.profile.transferChipsButtonVisible
            width: parent.width
            text: qsTr("Transfer chips")
            onClicked: root.profile.TransferChips(true)
        }
    }
}
