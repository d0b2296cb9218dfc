import QtQuick
import "../../../components"
import ".."

// The extra-time button of the player's own turn, bound to the betting panel's presenter. It
// stands in the bottom left corner, clear of the own seat's stack and of the action buttons.
TableButton {
    id: root
    required property var panel

    objectName: "btnMoreTime"
    visible: panel.shown && panel.btnMoreTimeShown
    text: panel.moreTimeLabel
    onClicked: panel.OnMoreTimeButtonTap()
}
