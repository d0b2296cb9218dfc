import QtQuick
import Quillmark.Table as Table

// One playing card. Bound to a PokerCard (`card`) it draws that card's picture, turned about
// its vertical axis by the card's flip angle (0 upright, 90 edge-on), at the card's opacity, and
// only while the card is shown. Without a card it draws `source` (the flying cards).
Item {
    id: root
    property Table.PokerCard card: null
    property string source: card ? card.imageSource : ""
    property real flipAngle: card ? card.flipAngle : 0

    width: 64
    height: 90
    visible: card ? card.shown : true
    opacity: card ? card.opacity : 1
    // What a screen reader says: the card's rank and suit, or that it lies face down.
    readonly property string spokenName: card ? card.accessibleName : qsTr("Card")
    Accessible.role: Accessible.Graphic
    Accessible.name: spokenName

    readonly property real cornerRadius: width * 0.067

    Item {
        id: face
        anchors.fill: parent
        transform: Rotation {
            origin.x: face.width / 2
            origin.y: face.height / 2
            axis { x: 0; y: 1; z: 0 }
            angle: root.flipAngle
        }

        // Soft shadow under the card, offset downwards as if lit from above.
        Rectangle {
            x: -1
            y: 2
            width: parent.width + 2
            height: parent.height + 2
            radius: root.cornerRadius + 1
            color: "#40000000"
        }
        Rectangle {
            x: 0.5
            y: 1
            width: parent.width
            height: parent.height
            radius: root.cornerRadius
            color: "#30000000"
        }

        // The white card stock; the picture draws its own face on it.
        Rectangle {
            anchors.fill: parent
            radius: root.cornerRadius
            color: "#fdfdfa"
            border.width: 1
            border.color: "#b9bec8"
        }

        Image {
            anchors.fill: parent
            source: root.source
            sourceSize.width: Math.ceil(root.width * 2)
            sourceSize.height: Math.ceil(root.height * 2)
            fillMode: Image.Stretch
            smooth: true
            asynchronous: false
        }
    }
}
