import QtQuick
import Quillmark.Shell as Shell

// The player's profile picture as the shell (`shell`, the UIManager) holds it (built-in avatar
// or own picture), with the loading spinner while an own picture downloads; the name's initial
// when there is none.
Rectangle {
    id: root
    required property Shell.UIManager shell
    property string name: ""
    readonly property string source: shell.profilePicSource

    width: 64; height: 64; radius: width / 2
    Accessible.role: Accessible.Graphic
    Accessible.name: name.length > 0 ? qsTr("Picture of %1").arg(name) : qsTr("Profile picture")
    color: Theme.panelRaised
    border.width: 3
    border.color: Theme.accent

    Image {
        id: picture
        anchors.fill: parent
        anchors.margins: root.border.width
        source: root.source
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        fillMode: Image.PreserveAspectCrop
        smooth: true
        visible: status === Image.Ready
    }
    Text {
        anchors.centerIn: parent
        visible: !picture.visible
        text: root.name.charAt(0).toUpperCase()
        color: Theme.accent
        font.family: Theme.fontFamily
        font.pixelSize: root.height * 0.47
        font.bold: true
    }
    Spinner {
        anchors.centerIn: parent
        width: root.width * 0.6; height: width
        visible: !root.shell.profilepicLoaded
    }
}
