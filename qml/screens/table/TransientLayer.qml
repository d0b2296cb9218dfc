import QtQuick
import Quillmark.Table as Table

// The flying things of the table (dealt cards, bets going to the pot, labels). One delegate per
// slot of the transient objects' pool: the slots are reused from one object to the next, so a
// flight creates no item once the pool has grown to the most objects in the air at once. Each
// slot is given its motion once (the state at its start and at its end, and its duration) and
// moves itself with one animation of its progress; at rest it shows the end state.
Item {
    id: root
    required property Table.TransientObjects model

    Repeater {
        objectName: "transientPool"
        model: root.model.pool
        delegate: Item {
            id: item
            required property bool active
            required property int kind
            required property string text
            required property string source
            required property real fromX
            required property real fromY
            required property real fromAngle
            required property real fromScale
            required property real fromOpacity
            required property real toX
            required property real toY
            required property real toAngle
            required property real toScale
            required property real toOpacity
            required property real duration
            required property int motion
            // 0 at the start of the motion, 1 at its end (and at rest).
            property real progress: 1

            objectName: "transient" + kind
            // Flying copies: the seats and pots they come from and go to carry the names.
            Accessible.ignored: true
            visible: active

            readonly property Item shape: kind === 0 ? cardShape : kind === 1 ? chipsShape : labelShape
            width: shape.width
            height: shape.height
            x: fromX + (toX - fromX) * progress - width / 2
            y: fromY + (toY - fromY) * progress - height / 2
            opacity: fromOpacity + (toOpacity - fromOpacity) * progress
            scale: fromScale + (toScale - fromScale) * progress
            rotation: fromAngle + (toAngle - fromAngle) * progress

            function restart() {
                flight.stop();
                if (active && duration > 0) {
                    progress = 0;
                    flight.duration = duration;
                    flight.start();
                } else {
                    progress = 1;
                }
            }
            onMotionChanged: restart()
            Component.onCompleted: restart()

            NumberAnimation {
                id: flight
                target: item
                property: "progress"
                from: 0
                to: 1
            }

            CardView {
                id: cardShape
                visible: item.kind === 0
                source: item.source
                width: 60
                height: 84
            }
            ChipStack {
                id: chipsShape
                visible: item.kind === 1
                text: item.kind === 1 ? item.text : ""
            }
            Rectangle {
                id: labelShape
                visible: item.kind === 2
                width: label.implicitWidth + 28
                height: 36
                radius: 18
                color: "#e6131c18"
                border.width: 2
                border.color: Theme.accent
                Text {
                    id: label
                    anchors.centerIn: parent
                    visible: text.length > 0
                    text: item.kind === 2 ? item.text : ""
                    textFormat: Text.PlainText
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
            }
        }
    }
}
