import QtQuick
import Quillmark.Table as Table

// The table itself, drawn in the table area's units: a shadow on the floor, a black padded
// rail, a wooden racetrack and the green felt with a lit centre and a faint betting line.
// `feltRect` is the felt's rectangle; the rail grows outwards from it.
Item {
    id: root
    property rect feltRect: Qt.rect(170, 115, 940, 430)
    readonly property real rail: 34

    // The shadow on the floor, the padded rail with its highlight, the wooden racetrack and the
    // felt: one picture (drawn for a 940 x 430 felt), made at the size it is shown. Drawn as
    // rounded rectangles, ovals this size kept a pixmap of their round ends each on the software
    // renderer (about 6 MB for the table).
    Image {
        objectName: "tablePicture"
        x: root.feltRect.x - root.rail - 10
        y: root.feltRect.y - root.rail
        width: root.feltRect.width + 2 * (root.rail + 10)
        height: root.feltRect.height + 2 * root.rail + 26
        source: "qrc:/assets/table/table.svg"
        sourceSize.width: width
        sourceSize.height: height
    }
    // The felt's outline, which the light and the betting line follow.
    Item {
        id: felt
        x: root.feltRect.x
        y: root.feltRect.y
        width: root.feltRect.width
        height: root.feltRect.height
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
