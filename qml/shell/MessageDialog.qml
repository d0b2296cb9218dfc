import QtQuick
import Quillmark.Shell as Shell

// The shell's message dialog: a message with OK, or Yes/No (or custom labels), drawn modal and
// in front of everything. Bind `dialog` to a UtilityMessagePanel presenter.
Item {
    id: root
    required property Shell.UtilityMessagePanel dialog
    // The presenter's scale is 2 over the login screen and 1 elsewhere; here it lifts the card
    // a little over the login screen instead of doubling it, so it still fits a phone.
    readonly property real cardScale: 0.75 + 0.25 * dialog.scale

    anchors.fill: parent
    z: 1000
    visible: dialog.visible

    // Blocks every tap behind the dialog.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onWheel: (wheel) => wheel.accepted = true
        }
    }

    Panel {
        id: card
        // Read out as its message; its buttons by their labels.
        accessibleRole: Accessible.Dialog
        accessibleName: root.dialog.txtTitle
        anchors.centerIn: parent
        width: Math.min(520, root.width / root.cardScale - 2 * Theme.spacingL)
        height: content.implicitHeight + 2 * padding
        scale: root.cardScale
        padding: Theme.spacingL + Theme.spacingS

        Column {
            id: content
            width: parent.width
            spacing: Theme.spacingL

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 4
                radius: 2
                color: Theme.accent
            }

            Text {
                width: parent.width
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: root.dialog.txtTitle
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLabel
                lineHeight: 1.2
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Theme.spacingM

                SecondaryButton {
                    visible: root.dialog.negativeVisible
                    text: root.dialog.txtNegativeButton
                    width: Math.max(implicitWidth, 170)
                    onClicked: root.dialog.OnNegativeButtonTap()
                }
                PrimaryButton {
                    visible: root.dialog.affirmativeVisible
                    text: root.dialog.txtAffirmativeButton
                    width: Math.max(implicitWidth, 170)
                    onClicked: root.dialog.OnAffirmativeButtonTap()
                }
                PrimaryButton {
                    visible: root.dialog.okVisible
                    text: root.dialog.txtOKButton
                    width: Math.max(implicitWidth, 200)
                    onClicked: root.dialog.OnOkButtonTap()
                }
            }
        }
    }
}
