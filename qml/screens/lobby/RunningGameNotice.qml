import QtQuick
import Quillmark.Lobby as Lobby

// The running-game notice: a pill that opens the running-games popup. Its light pulses a few
// times when the notice appears, then stays lit: a pulse that never ends would redraw the
// lobby every frame for as long as the notice is shown.
Rectangle {
    id: root
    required property Lobby.RunningGames games
    visible: games.noticeIconVisible
    height: 48
    width: noticeRow.implicitWidth + 2 * Theme.spacingL
    radius: 24
    Accessible.role: Accessible.Button
    Accessible.name: games.txtNotice
    Accessible.onPressAction: root.games.TournamentPopupCall(true)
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
                objectName: "noticePulse"
                running: root.visible
                loops: 3
                NumberAnimation { to: 0.3; duration: 700 }
                NumberAnimation { to: 1.0; duration: 700 }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.games.txtNotice
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
    }
    MouseArea { id: area; anchors.fill: parent; onClicked: root.games.TournamentPopupCall(true) }
}
