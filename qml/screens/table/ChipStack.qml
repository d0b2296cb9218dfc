import QtQuick

// A small stack of chips with its amount on a pill beside it: a seat's bet and the chips that
// fly into the pot. `text` is the amount as shown.
Item {
    id: root
    property string text: ""
    // Colours of the chips from the bottom of the stack up.
    property var chipColours: ["#c0392b", "#1f5fa8", "#c0392b"]

    implicitWidth: stack.width + (pill.visible ? pill.width + 4 : 0)
    implicitHeight: 30
    width: implicitWidth
    height: implicitHeight

    Item {
        id: stack
        width: 26
        height: 30
        anchors.verticalCenter: parent.verticalCenter

        // One chip per colour, from the bottom of the stack (the repeater's parent) up.
        Repeater {
            model: root.chipColours
            Item {
                id: chip
                required property int index
                required property color modelData
                width: 26
                height: 14
                y: parent.height - height - index * 5
                // Edge of the chip.
                Rectangle {
                    y: 3
                    width: parent.width
                    height: parent.height - 3
                    radius: height / 2
                    color: Qt.darker(chip.modelData, 1.5)
                }
                // Top face with its white edge spots.
                Rectangle {
                    width: parent.width
                    height: parent.height - 3
                    radius: height / 2
                    color: chip.modelData
                    border.width: 2
                    border.color: "#f4f1e8"
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width - 10
                        height: parent.height - 5
                        radius: height / 2
                        color: "transparent"
                        border.width: 1
                        border.color: "#80ffffff"
                    }
                }
            }
        }
    }

    Rectangle {
        id: pill
        visible: root.text.length > 0
        anchors.left: stack.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: amount.implicitWidth + 16
        height: 24
        radius: 12
        color: "#cc0b1410"
        border.width: 1
        border.color: "#66e8b84a"
        Text {
            id: amount
            anchors.centerIn: parent
            text: root.text
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
    }
}
