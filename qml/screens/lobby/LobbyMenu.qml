import QtQuick
import "../../components"

// The menu sheet that opens the content panels.
Item {
    id: root
    property var lobby
    property bool open: false
    visible: open
    anchors.fill: parent
    z: 45

    MouseArea { anchors.fill: parent; onClicked: root.open = false }

    Panel {
        accessibleRole: Accessible.PopupMenu
        accessibleName: qsTr("Menu")
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingL
        y: 100
        width: 300
        height: menuColumn.implicitHeight + 2 * padding
        padding: Theme.spacingM

        Column {
            id: menuColumn
            width: parent.width
            spacing: Theme.spacingS
            Repeater {
                model: [qsTr("My Account"), qsTr("News"), qsTr("Settings"), qsTr("My Tourneys")]
                SecondaryButton {
                    width: menuColumn.width
                    text: modelData
                    onClicked: {
                        root.open = false
                        if (index === 0) root.lobby.MyaccountPanelButtonTap()
                        else if (index === 1) root.lobby.PanelNewsButtonTap()
                        else if (index === 2) root.lobby.PanelSettingsButtonTap()
                        else root.lobby.PanelMyTournaryButtonTap()
                    }
                }
            }
        }
    }
}
