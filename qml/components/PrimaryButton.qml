import QtQuick

// The main action of a page: filled with the accent colour.
// Emits clicked(); `text` is the label, `enabled` greys it out.
Item {
    id: root
    property alias text: label.text
    property int fontSize: Theme.fontLabel
    signal clicked()

    implicitWidth: Math.max(180, label.implicitWidth + 2 * Theme.spacingL)
    implicitHeight: Theme.controlHeight
    opacity: enabled ? 1.0 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        color: area.pressed ? Theme.accentPressed : Theme.accent
        scale: area.pressed ? 0.97 : 1.0
        Behavior on scale { NumberAnimation { duration: Theme.durationFast } }
        gradient: Gradient {
            GradientStop { position: 0.0; color: area.pressed ? Theme.accentPressed : Qt.lighter(Theme.accent, 1.12) }
            GradientStop { position: 1.0; color: area.pressed ? Qt.darker(Theme.accentPressed, 1.1) : Theme.accent }
        }
    }

    Text {
        id: label
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingM
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.textOnAccent
        font.family: Theme.fontFamily
        font.pixelSize: root.fontSize
        font.bold: true
    }

    MouseArea {
        id: area
        // Never smaller than a fingertip, even when the button is drawn smaller.
        anchors.centerIn: parent
        width: Math.max(parent.width, Theme.touchTarget)
        height: Math.max(parent.height, Theme.touchTarget)
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
