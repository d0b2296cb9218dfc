import QtQuick

// A padlock drawn from two shapes: the shackle and the body.
Item {
    id: root
    property color color: Theme.accent
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Password protected")
    implicitWidth: 18
    implicitHeight: 22

    Rectangle {
        x: root.width * 0.18
        width: root.width * 0.64
        height: root.height * 0.62
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, root.width * 0.14)
        border.color: root.color
    }
    Rectangle {
        y: root.height * 0.42
        width: root.width
        height: root.height * 0.58
        radius: 3
        color: root.color
        Rectangle {
            anchors.centerIn: parent
            width: 3
            height: parent.height * 0.4
            radius: 1.5
            color: Qt.darker(root.color, 2.2)
        }
    }
}
