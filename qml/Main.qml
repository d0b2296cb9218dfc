import QtQuick
import QtQuick.Window

// The app's one window: a phone held in landscape, 1280x720 logical pixels.
Window {
    id: root
    width: 1280
    height: 720
    visible: true
    title: "Quillmark Poker"
    color: "#0d1f17"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#17563a" }
            GradientStop { position: 1.0; color: "#0b2a1c" }
        }
    }

    Text {
        anchors.centerIn: parent
        text: "Quillmark Poker"
        color: "#f4f1e8"
        font.pixelSize: 56
        font.bold: true
    }

    Text {
        objectName: "versionLabel"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        text: appVersionLabel
        color: "#c9d8cf"
        font.pixelSize: 18
    }
}
