import QtQuick
import "../../components"

// The running-game notice: a pulsing pill that opens the running-games popup.
Rectangle {
    id: root
    property var games
    visible: games && games.noticeIconVisible
    height: 48
    width: noticeRow.implicitWidth + 2 * Theme.spacingL
    radius: 24
    color: area.pressed ? "#55e8b84a" : "#33e8b84a"
    border.width: 1
    border.color: Theme.accent

    Row {
        id: noticeRow
        anchors.centerIn: parent
        spacing: Theme.spacingS
        Rectangle {
            width: 12; height: 12; radius: 6
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.success
            SequentialAnimation on opacity {
                running: root.visible
                loops: Animation.Infinite
                NumberAnimation { to: 0.3; duration: 700 }
                NumberAnimation { to: 1.0; duration: 700 }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.games ? root.games.txtNotice : ""
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: root.games.TournamentPopupCall(true) }
}
