import QtQuick
import "../../components"

// A small casino chip: a gold disc with an edge ring and notches.
Item {
    id: root
    property color color: Theme.accent
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Chip")
    implicitWidth: 22
    implicitHeight: 22

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.color
        border.width: 2
        border.color: Qt.darker(root.color, 1.5)
    }
    Repeater {
        model: 4
        Rectangle {
            width: root.width * 0.18
            height: root.height * 0.3
            color: "#f4f1e8"
            radius: 1
            x: root.width / 2 - width / 2
            y: 0
            transform: Rotation { origin.x: width / 2; origin.y: root.height / 2; angle: index * 90 }
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.52
        height: width
        radius: width / 2
        color: root.color
        border.width: 1
        border.color: Qt.darker(root.color, 1.4)
    }
}
