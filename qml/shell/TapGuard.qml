import QtQuick
import Quillmark.Shell as Shell

// Takes every tap while the shell's tap guard is up (a moment after the front screen or a
// dialog changed), so a second tap of the same finger lands on nothing. Draws nothing; the
// rule and its timing are the shell's. Bind `shell` to the UIManager.
MouseArea {
    id: root
    required property Shell.UIManager shell

    anchors.fill: parent
    z: 2000
    visible: shell.tapGuard
    enabled: visible
    acceptedButtons: Qt.AllButtons
    preventStealing: true
    onWheel: (wheel) => wheel.accepted = true
}
