import QtQuick
import Quillmark.Table as Table

// The pots of the table, drawn over the felt in the 1280 x 720 table units: the main pot above
// the community cards, each side pot at the seat it belongs to, and the total pot under the
// cards. Everything shown here comes from the hand presenter (`hand`, a TableHand); the table
// screen (`panel`) is passed for the integrator's bindings. The winning-hand labels and the
// flying chips are transient objects and are drawn by the transient layer.
Item {
    id: root
    required property Table.TableHand hand
    required property Table.GamePanel panel

    width: 1280
    height: 720

    ChipStack {
        id: mainPot
        objectName: "mainPot"
        visible: root.hand.mainPotShown
        text: root.hand.mainPotText
        x: root.hand.mainPotPoint.x - width / 2
        y: root.hand.mainPotPoint.y - height / 2
        chipColours: ["#1f5fa8", "#c0392b", "#2e8b57", "#1f5fa8"]
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("Main pot") + " " + text
    }

    Repeater {
        model: root.hand.sidePots
        delegate: ChipStack {
            required property var modelData
            objectName: "sidePot" + modelData.slot
            visible: modelData.shown
            text: modelData.text
            z: modelData.z
            x: modelData.x - width / 2
            y: modelData.y - height / 2
            chipColours: ["#7d3c98", "#f4d03f"]
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTr("Side pot") + " " + text
        }
    }

    Rectangle {
        id: totalPot
        objectName: "totalPot"
        visible: root.hand.totalPotShown
        x: root.hand.totalPotPoint.x - width / 2
        y: root.hand.totalPotPoint.y - height / 2
        width: totalText.implicitWidth + 24
        height: 28
        radius: 14
        color: "#99000000"
        border.width: 1
        border.color: Theme.accent
        Accessible.role: Accessible.StaticText
        Accessible.name: root.hand.totalPotText

        Text {
            id: totalText
            objectName: "totalPotText"
            anchors.centerIn: parent
            text: root.hand.totalPotText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
    }

    // Who won what with which hand, under the board until the table is cleared.
    Rectangle {
        id: winners
        objectName: "winnersText"
        visible: root.hand.winnersText.length > 0
        x: 640 - width / 2
        y: 404
        width: Math.min(620, winnersLabel.implicitWidth + 40)
        height: winnersLabel.implicitHeight + 16
        radius: 16
        color: "#e6131c18"
        border.width: 2
        border.color: Theme.accent
        Accessible.role: Accessible.StaticText
        Accessible.name: root.hand.winnersText
        Text {
            id: winnersLabel
            anchors.centerIn: parent
            width: Math.min(implicitWidth, 580)
            horizontalAlignment: Text.AlignHCenter
            text: root.hand.winnersText
            maximumLineCount: 3
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            color: Theme.accent
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.bold: true
        }
    }
}
