import QtQuick
import Quillmark.Table as Table

// The flying things of the table (dealt cards, bets going to the pot, labels). One delegate per
// slot of the transient objects' pool: the slots are reused from one object to the next, so a
// flight creates no item once the pool has grown to the most objects in the air at once. Each
// slot's item is given its motion once by the pool (the state at its start and at its end, and
// its duration) and moves itself along it; at rest it shows the end state. A slot draws one kind
// (a card, chips or a label) and makes only that shape.
Item {
    id: root
    required property Table.TransientObjects model

    Repeater {
        objectName: "transientPool"
        model: root.model.pool
        delegate: Table.TransientSlotItem {
            id: item
            required property int index
            required property int kind

            // The slot's motions come to the item from the pool; it moves itself.
            pool: (parent as TransientLayer).model.pool
            slot: index
            objectName: "transient" + kind
            // Flying copies: the seats and pots they come from and go to carry the names.
            Accessible.ignored: true

            // The slot's kind never changes: its shape is made once, with the delegate.
            width: shape.width
            height: shape.height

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
