import QtQuick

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
    // The notches on the edge; the chip is the repeater's parent.
    Repeater {
        model: 4
        Rectangle {
            id: notch
            required property int index
            width: parent.width * 0.18
            height: parent.height * 0.3
            color: "#f4f1e8"
            radius: 1
            x: parent.width / 2 - width / 2
            y: 0
            transform: Rotation {
                origin.x: notch.width / 2
                origin.y: notch.parent.height / 2
                angle: notch.index * 90
            }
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
