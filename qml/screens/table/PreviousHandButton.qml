import QtQuick
import Quillmark.Table as Table

// The table screen's previous-hand button: the last game of this table on the replay sheet.
TableButton {
    id: root
    required property Table.PreviousHandButton button
    objectName: "previousHandButton"
    visible: button.available
    glyph: "\u21ba"
    text: qsTr("Last hand")
    onClicked: root.button.OnPreviousHandButtonTap()
}
