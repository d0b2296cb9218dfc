import QtQuick
import "../../components"

// One mini table: an oval of felt with the player's hole cards, a gold frame while it is the
// table on the table screen, and a steady pulse while it is the player's turn there.
Item {
    id: root
    objectName: "miniTableTile"

    // The MiniTable presenter: selected, pulse, background, roomName, cards, OnMiniTableButtonTap().
    property var tile

    width: 100
    height: 70

    Rectangle {
        id: felt
        anchors.fill: parent
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: root.tile.background === "tournament" ? "#2a6f9e" : Theme.feltLight }
            GradientStop { position: 1.0; color: root.tile.background === "tournament" ? "#143a57" : Theme.felt }
        }
        border.width: root.tile.selected ? 4 : 2
        border.color: root.tile.selected ? Theme.accent : Theme.feltDark
    }

    // The rail's inner line, for the look of a table.
    Rectangle {
        anchors.fill: parent
        anchors.margins: 7
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: "#40ffffff"
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 9
        spacing: -6

        Repeater {
            model: root.tile.cards
            delegate: Image {
                required property var modelData
                width: 22
                height: 31
                source: modelData.imageSource
                visible: modelData.shown
                sourceSize.width: 56
                sourceSize.height: 80
                smooth: true
            }
        }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 6
        width: parent.width - 36
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: root.tile.roomName
        color: Theme.textPrimary
        font.pixelSize: 11
    }

    SequentialAnimation {
        id: punch
        running: root.tile.pulse
        loops: Animation.Infinite
        NumberAnimation { target: root; property: "scale"; to: 1.1; duration: 320; easing.type: Easing.OutQuad }
        NumberAnimation { target: root; property: "scale"; to: 1.0; duration: 320; easing.type: Easing.InQuad }
        onRunningChanged: if (!running) root.scale = 1.0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.tile.OnMiniTableButtonTap()
    }
}
