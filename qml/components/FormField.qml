import QtQuick

// A labelled one-line text field with an optional password mode and a validation line.
// `text` is two-way: assign it from the presenter, read edits through edited(text)
// (emitted on every user change) or the `text` property.
Item {
    id: root
    property string label: ""
    property string placeholder: ""
    property alias text: input.text
    property bool password: false
    property string errorText: ""          // shown under the field when not empty
    property bool showErrorLine: false      // reserve the line even when empty (stable layout)
    property int inputMethodHints: Qt.ImhNone
    // What a screen reader calls the field: its label, or without one its placeholder.
    readonly property string accessibleName: label.length > 0 ? label : placeholder
    property alias input: input
    signal edited(string text)
    signal accepted()

    implicitWidth: 420
    implicitHeight: column.implicitHeight

    function forceActiveFocus() { input.forceActiveFocus() }

    Column {
        id: column
        width: parent.width
        spacing: Theme.spacingXs

        Text {
            visible: root.label.length > 0
            text: root.label
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontCaption
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1
        }

        Rectangle {
            id: box
            width: parent.width
            height: Theme.controlHeight
            radius: Theme.radiusS
            color: Theme.fieldBackground
            border.width: input.activeFocus ? 2 : 1
            border.color: root.errorText.length > 0 ? Theme.error
                        : input.activeFocus ? Theme.accent : Theme.fieldBorder
            // The accessible stand-in of a password field: its name and that it hides its text.
            Accessible.ignored: !root.password
            Accessible.role: Accessible.EditableText
            Accessible.name: root.password ? root.accessibleName : ""
            Accessible.description: !root.password ? ""
                                  : root.errorText.length > 0 ? qsTr("hidden text") + ", " + root.errorText
                                  : qsTr("hidden text")
            Accessible.editable: root.password

            TextInput {
                id: input
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                anchors.rightMargin: Theme.spacingM
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                color: Theme.textPrimary
                selectionColor: Theme.accent
                selectedTextColor: Theme.textOnAccent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                echoMode: root.password ? TextInput.Password : TextInput.Normal
                passwordCharacter: "\u2022"
                inputMethodHints: root.inputMethodHints
                                  | (root.password ? (Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText) : 0)
                // Read out as its label (or, without one, its placeholder). An accessible text
                // input hands its plain text to assistive technology, even in password mode, so a
                // password field's input stays out of the accessibility tree and the box stands in
                // for it (below), without the text.
                Accessible.role: Accessible.EditableText
                Accessible.name: root.password ? "" : root.accessibleName
                Accessible.description: root.errorText
                Accessible.editable: true
                Accessible.ignored: root.password
                onTextEdited: root.edited(text)
                onAccepted: root.accepted()
            }

            Text {
                anchors.fill: input
                verticalAlignment: Text.AlignVCenter
                visible: input.text.length === 0 && !input.activeFocus
                text: root.placeholder
                color: Theme.textDisabled
                font: input.font
                elide: Text.ElideRight
            }
        }

        Text {
            visible: root.showErrorLine || root.errorText.length > 0
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            width: parent.width
            height: Theme.fontCaption + Theme.spacingXs
            text: root.errorText
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontCaption
            elide: Text.ElideRight
        }
    }
}
