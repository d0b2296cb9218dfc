import QtQuick
import Quillmark.Table as Table

// The flying things of the table (dealt cards, bets going to the pot, labels), one delegate per
// row of the table's transient-object list, each centred on its position in table units and
// drawn with its opacity, scale and angle.
Item {
    id: root
    required property Table.TransientObjects model

    Repeater {
        model: root.model
        delegate: Item {
            id: item
            required property int kind
            required property real posX
            required property real posY
            required property string text
            required property string source
            required property real itemOpacity
            required property real itemScale
            required property real itemAngle
            objectName: "transient" + kind
            // Flying copies: the seats and pots they come from and go to carry the names.
            Accessible.ignored: true

            readonly property Item shape: kind === 0 ? cardShape : kind === 1 ? chipsShape : labelShape
            width: shape.width
            height: shape.height
            x: posX - width / 2
            y: posY - height / 2
            opacity: itemOpacity
            scale: itemScale
            rotation: itemAngle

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
                    text: item.kind === 2 ? item.text : ""
                    color: Theme.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
            }
        }
    }
}
