import QtQuick
import "../../qml/components"
import "../../qml/screens/table/betting"

// A landscape table backdrop with both panels where the table screen puts them.
Rectangle {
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

    BetPanel {
        objectName: "betView"
        panel: betPanel
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingL
    }
    PreBetPanel {
        objectName: "preBetView"
        panel: preBetPanel
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingL
    }
}
