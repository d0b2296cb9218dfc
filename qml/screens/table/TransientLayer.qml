import QtQuick
import Quillmark.Table as Table

// The flying things of the table (dealt cards, bets going to the pot, labels). One delegate per
// slot of the transient objects' pool: the slots are reused from one object to the next, so a
// flight creates no item once the pool has grown to the most objects in the air at once. Each
// slot is given its motion once (the state at its start and at its end, and its duration) and
// moves itself with one animation of its progress; at rest it shows the end state. A slot draws
// one kind (a card, chips or a label) and makes only that shape.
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

            // The slot's kind never changes: its shape is made once, with the delegate.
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

            Loader {
                id: shape
                sourceComponent: item.kind === 0 ? cardShape : item.kind === 1 ? chipsShape : labelShape
            }
            // The shape's picture (cards) or text (chips and labels), from the slot.
            Binding {
                target: shape.item
                property: item.kind === 0 ? "source" : "text"
                value: item.kind === 0 ? item.source : item.text
            }
            Component {
                id: cardShape
                CardView {
                    width: 60
                    height: 84
                }
            }
            Component {
                id: chipsShape
                ChipStack {}
            }
            Component {
                id: labelShape
                Rectangle {
                    id: pill
                    property string text: ""
                    width: label.implicitWidth + 28
                    height: 36
                    radius: 18
                    color: "#e6131c18"
                    border.width: 2
                    border.color: Theme.accent
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: pill.text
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
}
