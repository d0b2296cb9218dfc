import QtQuick
import Quillmark.Shell as Shell

// The shell's busy indicator: a spinner and an optional text line over a dim, tap-blocking
// layer. Bind `loader` to the Loader presenter.
Item {
    id: root
    required property Shell.Loader loader

    anchors.fill: parent
    z: 900
    visible: loader.visible
    Accessible.role: Accessible.Animation
    Accessible.name: loader.txtMessage.length > 0 ? loader.txtMessage : qsTr("Loading")

    Rectangle {
        anchors.fill: parent
        color: "#80000000"
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(120, message.visible ? message.implicitWidth + 2 * Theme.spacingL : 0)
        height: message.visible ? 150 : 120
        radius: Theme.radiusL
        color: Theme.panel
        border.width: 1
        border.color: Theme.panelBorder

        Spinner {
            id: spinner
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.top
            anchors.topMargin: message.visible ? Theme.spacingL : (parent.height - height) / 2
            running: root.visible
        }

        Text {
            id: message
            visible: text.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: spinner.bottom
            anchors.topMargin: Theme.spacingM
            text: root.loader.txtMessage
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }
}
