import QtQuick

// The currency symbol of the logged-in player (coins or cash, set at login); a plain chip
// until the shell has set one.
Item {
    id: root
    readonly property string source: typeof ui !== "undefined" && ui ? ui.currencySource : ""
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Chips")
    Image {
        anchors.fill: parent
        source: root.source
        sourceSize: Qt.size(width * 2, height * 2)
        visible: root.source !== "" && status === Image.Ready
    }
    ChipIcon {
        anchors.fill: parent
        visible: root.source === ""
    }
}
