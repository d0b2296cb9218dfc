import QtQuick
import Quillmark.Views
import Quillmark.Table as Table

// A landscape table backdrop with both panels where the table screen puts them: the controls
// band along the bottom edge right of the own seat, the extra-time button bottom left.
Rectangle {
    id: root
    required property Table.BetPanel betPanel
    required property Table.PreBetButtonsPanel preBetPanel
    width: 1280
    height: 720
    gradient: Gradient {
        GradientStop { position: 0.0; color: Theme.feltLight }
        GradientStop { position: 1.0; color: Theme.feltDark }
    }

    // A hint of the table so that the panels are judged in place.
    Rectangle {
        x: 120; y: 60; width: 1040; height: 420
        radius: 210
        color: Theme.felt
        border.width: 14
        border.color: "#3b2414"
    }

    Item {
        id: band
        x: 730; y: 548; width: 546; height: 168
        BetPanel {
            objectName: "betView"
            panel: root.betPanel
            anchors.fill: parent
        }
        PreBetPanel {
            objectName: "preBetView"
            panel: root.preBetPanel
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
        }
    }
    TimeButton {
        x: 150; y: 646
        panel: root.betPanel
    }
}
