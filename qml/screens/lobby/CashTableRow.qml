import QtQuick
import Quillmark.Lobby as Lobby

// One cash table of the list. Its texts come from the row model; a tap anywhere on the row,
// or on Join, asks the presenter to enter the table.
Item {
    id: root
    required property Lobby.LobbyPanel lobby
    required property int index
    required property string name
    required property string seats
    required property string blinds
    required property string tableType
    required property string minBuyIn
    required property bool oddBackground
    required property bool locked
    required property bool gpsRestricted

    height: 68
    // Read out as what the player reads on the row; Join inside it by its label.
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("%1, %2, blinds %3, %4 players").arg(name).arg(tableType).arg(blinds).arg(seats)
                     + (locked ? qsTr(", password") : "") + (gpsRestricted ? qsTr(", location check") : "")
    Accessible.description: qsTr("Minimum buy-in %1").arg(minBuyIn)
    Accessible.onPressAction: root.lobby.OnGameButtonTap(root.index)

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        radius: Theme.radiusM
        color: rowArea.pressed ? Theme.panelBorder : (root.oddBackground ? "#1a2a23" : "#14221c")
        border.width: 1
        border.color: rowArea.pressed ? Theme.accent : "#22362d"
    }

    MouseArea {
        id: rowArea
        anchors.fill: parent
        onClicked: root.lobby.OnGameButtonTap(root.index)
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingM

        Item {
            width: 340; height: parent.height
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacingS
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.name
                    width: Math.min(implicitWidth, 270)
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLabel
                    font.bold: true
                }
                LockIcon { visible: root.locked; anchors.verticalCenter: parent.verticalCenter }
                PinIcon { visible: root.gpsRestricted; anchors.verticalCenter: parent.verticalCenter }
            }
        }
        Item {
            width: 190; height: parent.height
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                height: 30
                width: typeText.implicitWidth + 2 * Theme.spacingM
                radius: 15
                color: "#2a3d6b4a"
                border.width: 1
                border.color: "#3d6b4a"
                Text {
                    id: typeText
                    anchors.centerIn: parent
                    text: root.tableType
                    color: Theme.success
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontCaption
                    font.bold: true
                    font.letterSpacing: 1
                }
            }
        }
        Text {
            width: 170; height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.blinds
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
            font.bold: true
        }
        Text {
            width: 130; height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.seats
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
        }
        Text {
            width: 150; height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.minBuyIn
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
        }
        Item {
            width: parent.width - 980; height: parent.height
            PrimaryButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 120
                implicitHeight: 46
                fontSize: Theme.fontBody
                text: qsTr("Join")
                onClicked: root.lobby.OnGameButtonTap(root.index)
            }
        }
    }
}
