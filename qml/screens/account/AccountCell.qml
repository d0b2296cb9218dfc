import QtQuick

// One cell of an account list row: plain text (names come from players), one line.
Text {
    property bool bold: false
    textFormat: Text.PlainText
    elide: Text.ElideRight
    color: Theme.textPrimary
    font.family: Theme.fontFamily
    font.pixelSize: Theme.fontBody
    font.bold: bold
}
