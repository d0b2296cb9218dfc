import QtQuick
import QtQuick.Shapes

// A free seat the player may take: an empty chair drawn as a dashed ring with "Sit" in it.
// Emits tapped(); the table centres it on the seat's point.
Item {
    id: root
    signal tapped()

    width: 100
    height: 100

    Rectangle {
        anchors.centerIn: parent
        width: 88
        height: 88
        radius: width / 2
        color: area.pressed ? "#cc2a3a32" : "#990b1410"
        scale: area.pressed ? 0.95 : 1
        Behavior on scale { NumberAnimation { duration: Theme.durationFast } }
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: 3
            strokeColor: "#b3e8b84a"
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 2.5]
            PathAngleArc { centerX: 50; centerY: 50; radiusX: 44; radiusY: 44; startAngle: 0; sweepAngle: 360 }
        }
    }

    // A small chair: back and seat.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        width: 30
        height: 26
        Rectangle { x: 6; y: 0; width: 18; height: 13; radius: 4; color: "#80a9b8b0" }
        Rectangle { x: 3; y: 14; width: 24; height: 5; radius: 2; color: "#80a9b8b0" }
        Rectangle { x: 5; y: 19; width: 3; height: 7; color: "#80a9b8b0" }
        Rectangle { x: 22; y: 19; width: 3; height: 7; color: "#80a9b8b0" }
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 52
        text: qsTr("Sit")
        color: Theme.accent
        font.family: Theme.fontFamily
        font.pixelSize: 20
        font.bold: true
        font.capitalization: Font.AllUppercase
        font.letterSpacing: 1
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: root.tapped()
    }
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Sit")
}
