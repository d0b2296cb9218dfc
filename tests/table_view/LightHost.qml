import QtQuick
import Quillmark.Table as Table

// One light on a black floor, as the table draws its floor and felt lights.
Rectangle {
    color: "black"
    property alias light: light
    Table.RadialLightItem {
        id: light
        objectName: "light"
        x: 20
        y: 30
        width: 600
        height: 280
        focalY: 0.42
        inset: 2
        colors: ["#ffffe08a", "#c0d04020", "#00000000"]
        positions: [0.0, 0.6, 1.0]
    }
}
