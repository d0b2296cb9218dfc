import QtQuick
import Quillmark.Table as Table

// The table chat: a panel that slides in from the left edge of the table, between the strip of
// mini tables above and the re-buy row below, so the betting controls on the right stay free.
// The lines scroll to the newest; under them the quick-chat phrases and the input with its send
// button (the input's return key sends too).
Item {
    id: root
    required property Table.TableChat chat

    readonly property real shownX: 12
    objectName: "chatPanel"
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Chat")
    width: 380
    height: 536
    x: chat.panelShown ? shownX : -width - 24
    y: 92
    visible: x > -width - 20
    Behavior on x { NumberAnimation { duration: Theme.durationFast; easing.type: Easing.OutCubic } }

    // Taps on the panel stay on the panel (the table under it has nothing to tap there).
    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        color: "#ee0b1410"
        border.width: 1
        border.color: "#664d6b5d"
    }

    Column {
        anchors.fill: parent
        anchors.margins: Theme.spacingM
        spacing: Theme.spacingS

        Item {
            width: parent.width
            height: Theme.touchTarget
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Table chat")
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.bold: true
            }
            TableButton {
                objectName: "chatCloseButton"
                anchors.right: parent.right
                glyph: "\u00d7"
                text: qsTr("Close")
                onClicked: root.chat.OnChatButtonTap()
            }
        }

        ListView {
            id: lines
            objectName: "chatLines"
            width: parent.width
            height: parent.height - 2 * Theme.touchTarget - Theme.controlHeight - 3 * parent.spacing
            clip: true
            spacing: Theme.spacingXs
            boundsBehavior: Flickable.StopAtBounds
            model: root.chat.lines
            // The newest line in view: positioning lays the list out with the new line first.
            onCountChanged: lines.positionViewAtEnd()
            delegate: Text {
                required property int index
                required property string line
                objectName: "chatLine" + index
                width: ListView.view.width
                text: line
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontCaption + 2
                Accessible.role: Accessible.StaticText
                Accessible.name: line
            }
        }

        QuickChatRow {
            width: parent.width
            height: Theme.touchTarget
            chat: root.chat
        }

        Row {
            width: parent.width
            spacing: Theme.spacingS
            FormField {
                id: input
                objectName: "chatInput"
                width: parent.width - send.width - parent.spacing
                placeholder: qsTr("Message")
                onEdited: (text) => root.chat.inputText = text
                onAccepted: root.chat.OnChatButtonEnding()
                Binding { target: input.input; property: "text"; value: root.chat.inputText }
            }
            TableButton {
                id: send
                objectName: "chatSendButton"
                anchors.verticalCenter: input.verticalCenter
                glyph: "\u27a4"
                text: qsTr("Send")
                onClicked: root.chat.OnChatButtonEnding()
            }
        }
    }
}
