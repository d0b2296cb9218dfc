import QtQuick
import Quillmark.Table as Table

// The extra-time button of the player's own turn, bound to the betting panel's presenter. It
// stands in the bottom left corner, clear of the own seat's stack and of the action buttons.
TableButton {
    id: root
    required property Table.BetPanel panel

    objectName: "btnMoreTime"
    visible: panel.shown && panel.btnMoreTimeShown
    text: panel.moreTimeLabel
    onClicked: panel.OnMoreTimeButtonTap()
}
