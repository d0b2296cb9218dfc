import QtQuick
import Quillmark.Table as Table

// The quick-chat phrases in one sideways-scrolling row; a tap sends the phrase.
ListView {
    id: root
    required property Table.TableChat chat

    orientation: ListView.Horizontal
    spacing: Theme.spacingS
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: chat.quickPhrases
    delegate: TableButton {
        required property int index
        required property string modelData
        readonly property Table.TableChat chat: (ListView.view as QuickChatRow).chat
        objectName: "quickChat" + index
        text: modelData
        onClicked: chat.OnQuickChatTap(index)
    }
}
