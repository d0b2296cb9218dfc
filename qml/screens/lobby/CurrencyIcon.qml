import QtQuick
import Quillmark.Shell as Shell

// The currency symbol of the logged-in player (coins or cash, set at login, held by `shell`,
// the UIManager); a plain chip until the shell has set one.
Item {
    id: root
    required property Shell.UIManager shell
    readonly property string source: shell.currencySource
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Chips")
    Image {
        anchors.fill: parent
        source: root.source
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        visible: root.source !== "" && status === Image.Ready
    }
    ChipIcon {
        anchors.fill: parent
        visible: root.source === ""
    }
}
