import QtQuick
import Quillmark.Account as Account

// The account panel in the lobby's content area: its tabs (profile, statistics, purchase
// history), one shown at a time, and the profile's dialogs over the whole panel.
Item {
    id: root
    required property Account.MyAccountPanel panel
    required property Account.PictureFileDialog pictureDialog
    readonly property Account.ProfileScreenPanel profile: panel.profile
    visible: panel.shown

    Row {
        id: tabs
        spacing: Theme.spacingS
        AccountTabButton {
            objectName: "profileTab"
            text: qsTr("Profile")
            selected: root.panel.selectedTab === 0
            onChosen: root.panel.ProfileTabButtonTap()
        }
        AccountTabButton {
            objectName: "statisticsTab"
            text: qsTr("Statistics")
            selected: root.panel.selectedTab === 1
            onChosen: root.panel.StatisticsTabButtonTap()
        }
        AccountTabButton {
            objectName: "purchaseHistoryTab"
            text: qsTr("Purchase history")
            selected: root.panel.selectedTab === 2
            onChosen: root.panel.PurchaseHistoryTabButtonTap()
        }
    }

    Item {
        id: tabArea
        anchors.top: tabs.bottom
        anchors.topMargin: Theme.spacingM
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ProfileTab { anchors.fill: parent; profile: root.profile }
        StatisticsTab { anchors.fill: parent; statistics: root.panel.statistics }
        PurchaseHistoryTab { anchors.fill: parent; history: root.panel.purchaseHistory }
    }

    PictureChooser { chooser: root.profile.avatarPanel; profileOwner: root.profile }
    ChangePasswordDialog { dialog: root.profile.passwordPanel; profileOwner: root.profile }
    ChangeUsernameDialog { dialog: root.profile.usernamePanel; profileOwner: root.profile }
    TransferChipsDialog { dialog: root.profile.transferPanel; profileOwner: root.profile }
    PictureFileChooser { picker: root.pictureDialog }
}
