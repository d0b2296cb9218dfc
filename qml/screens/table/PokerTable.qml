import QtQuick
import Quillmark.Table as Table

// The table itself, drawn in the table area's units: a shadow on the floor, a black padded
// rail, a wooden racetrack and the green felt with a lit centre and a faint betting line.
// `feltRect` is the felt's rectangle; the rail grows outwards from it.
Item {
    id: root
    property rect feltRect: Qt.rect(170, 115, 940, 430)
    readonly property real rail: 34

    // Shadow on the floor.
    Rectangle {
        x: root.feltRect.x - root.rail - 10
        y: root.feltRect.y - root.rail + 6
        width: root.feltRect.width + 2 * (root.rail + 10)
        height: root.feltRect.height + 2 * (root.rail + 10)
        radius: height / 2
        color: "#70000000"
    }
    Rectangle {
        x: root.feltRect.x - root.rail - 4
        y: root.feltRect.y - root.rail + 8
        width: root.feltRect.width + 2 * (root.rail + 4)
        height: root.feltRect.height + 2 * (root.rail + 4)
        radius: height / 2
        color: "#60000000"
    }

    // Padded leather rail, lit from above.
    Rectangle {
        id: railRect
        x: root.feltRect.x - root.rail
        y: root.feltRect.y - root.rail
        width: root.feltRect.width + 2 * root.rail
        height: root.feltRect.height + 2 * root.rail
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#4a4440" }
            GradientStop { position: 0.12; color: "#2b2725" }
            GradientStop { position: 0.88; color: "#171514" }
            GradientStop { position: 1.0; color: "#0c0b0a" }
        }
        border.width: 2
        border.color: "#0a0908"
    }
    // The padding's highlight along the rail.
    Rectangle {
        x: railRect.x + 9
        y: railRect.y + 7
        width: railRect.width - 18
        height: railRect.height - 18
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: "#26ffffff"
    }

    // Wooden racetrack between rail and felt.
    Rectangle {
        x: root.feltRect.x - 10
        y: root.feltRect.y - 10
        width: root.feltRect.width + 20
        height: root.feltRect.height + 20
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#a8733f" }
            GradientStop { position: 0.5; color: "#7a4a22" }
            GradientStop { position: 1.0; color: "#5a3416" }
        }
        border.width: 1
        border.color: "#2e1a0b"
    }

    // The felt.
    Rectangle {
        id: felt
        x: root.feltRect.x
        y: root.feltRect.y
        width: root.feltRect.width
        height: root.feltRect.height
        radius: height / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1b7a4f" }
            GradientStop { position: 0.6; color: "#146140" }
            GradientStop { position: 1.0; color: "#0d4a30" }
        }
        border.width: 2
        border.color: "#0a3a25"
    }

    // A soft light on the middle of the felt: a radial gradient on an ellipse inside it, its
    // brightest point a little above the middle; painted once and drawn as an image.
    Table.RadialLightItem {
        objectName: "feltLight"
        x: felt.x
        y: felt.y
        width: felt.width
        height: felt.height
        focalY: 0.42
        inset: 2
        colors: ["#4d3fbf7c", "#1a2f9e63", "#00000000"]
        positions: [0.0, 0.6, 1.0]
    }

    // The betting line.
    Rectangle {
        x: felt.x + 46
        y: felt.y + 40
        width: felt.width - 92
        height: felt.height - 80
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: "#2effffff"
    }
}
