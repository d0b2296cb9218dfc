import QtQuick
import Quillmark.Shell as Shell

// The server address screen of the Custom server choice: one field and a submit button.
// Binds to the HomePanel presenter given as `panel`.
Item {
    id: root
    required property Shell.HomePanel panel

    anchors.fill: parent
    visible: panel.shown

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.felt }
            GradientStop { position: 1.0; color: Theme.feltDark }
        }
    }

    Panel {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingXl, 620)
        height: column.implicitHeight + 2 * padding

        Column {
            id: column
            width: parent.width
            spacing: Theme.spacingM

            Text {
                text: "Game server"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            Text {
                width: parent.width
                wrapMode: Text.WordWrap
                text: "Enter the address of the server to play on."
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
            }
            FormField {
                id: field
                width: parent.width
                label: "ADDRESS"
                placeholder: "http://192.168.1.20:3000"
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                errorText: root.panel.error
                showErrorLine: true
                text: root.panel.address
                onEdited: (value) => { root.panel.address = value }
                onAccepted: root.panel.OnSubmitButtonTap()
            }
            PrimaryButton {
                width: parent.width
                text: "Connect"
                onClicked: root.panel.OnSubmitButtonTap()
            }
        }
    }
}
