import QtQuick

// A map pin: marks tables that check the player's location before seating.
Item {
    id: root
    property color color: "#7fb8ff"
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Location check")
    implicitWidth: 18
    implicitHeight: 22

    Rectangle {
        width: root.width * 0.8
        height: width
        x: (root.width - width) / 2
        y: root.height * 0.08
        radius: width / 2
        rotation: 45
        color: root.color
        // The square corner points down once rotated; round the other three.
        Rectangle {
            width: parent.width / 2
            height: parent.height / 2
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            color: root.color
        }
    }
    Rectangle {
        width: root.width * 0.3
        height: width
        radius: width / 2
        x: (root.width - width) / 2
        y: root.height * 0.08 + root.width * 0.25
        color: Theme.panel
    }
}
