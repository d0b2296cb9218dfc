import QtQuick

// A chip slider (the bet size, the buy-in). It only draws the presenter's range and value and
// reports where the finger is; the presenter clamps and snaps, and the handle follows the value
// it keeps.
Item {
    id: root
    property real from: 0
    property real to: 1
    property real value: 0
    // The handle's size and object name (tests find it by name).
    property real handleSize: 36
    property string handleName: "chipSliderHandle"
    // What a screen reader calls the slider.
    property string accessibleName: qsTr("Amount")
    signal moved(real value)

    implicitWidth: 300
    implicitHeight: Theme.touchTarget
    Accessible.role: Accessible.Slider
    Accessible.name: accessibleName
    Accessible.description: value.toString()

    readonly property real span: to > from ? to - from : 0
    readonly property real position: span > 0 ? Math.max(0, Math.min(1, (value - from) / span)) : 0
    readonly property real usable: width - handle.width

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        x: handle.width / 2
        width: root.usable
        height: 10
        radius: 5
        color: Theme.fieldBackground
        border.width: 1
        border.color: Theme.fieldBorder
        Rectangle {
            width: root.position * parent.width
            height: parent.height
            radius: parent.radius
            color: Theme.accent
        }
    }

    Rectangle {
        id: handle
        objectName: root.handleName
        width: root.handleSize
        height: root.handleSize
        radius: root.handleSize / 2
        anchors.verticalCenter: parent.verticalCenter
        x: root.position * root.usable
        color: area.pressed ? Theme.accentPressed : Theme.textPrimary
        border.width: 3
        border.color: Theme.accent
    }

    MouseArea {
        id: area
        anchors.fill: parent
        preventStealing: true
        function report(mx) {
            if (root.usable <= 0)
                return
            const p = Math.max(0, Math.min(1, (mx - handle.width / 2) / root.usable))
            root.moved(root.from + p * root.span)
        }
        onPressed: (mouse) => report(mouse.x)
        onPositionChanged: (mouse) => report(mouse.x)
    }
}
