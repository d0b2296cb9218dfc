import QtQuick

// A dialog of the account area over the dimmed screen: a title, a close button and the body.
// It stands where its presenter places it (`dialogX`, `dialogY`, in this item's coordinates),
// and tells the presenter when the on-screen keyboard opens or closes so it can move clear.
Item {
    id: root
    property string title
    property string closeObjectName
    property real dialogX: 96
    property real dialogY: 0
    default property alias content: body.data
    signal closeRequested()
    signal keyboardOpened(real positionY)
    signal keyboardClosed()

    anchors.fill: parent
    z: 20

    // Dims and blocks everything behind, the lobby header included.
    Rectangle {
        x: -2000; y: -2000; width: 6000; height: 6000
        color: Theme.scrim
    }
    MouseArea { x: -2000; y: -2000; width: 6000; height: 6000 }

    Panel {
        id: card
        accessibleRole: Accessible.Dialog
        accessibleName: root.title
        x: root.dialogX
        y: root.dialogY
        width: root.width - 2 * root.dialogX
        height: Math.min(root.height, titleRow.height + body.childrenRect.height + Theme.spacingM + 2 * padding)

        Item {
            id: titleRow
            width: parent.width
            height: Theme.touchTarget
            Text {
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: root.title
                color: Theme.accent
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
            SecondaryButton {
                objectName: root.closeObjectName
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: qsTr("Close")
                onClicked: root.closeRequested()
            }
        }
        Item {
            id: body
            anchors.top: titleRow.bottom
            anchors.topMargin: Theme.spacingM
            width: parent.width
        }
    }

    // While a field of the dialog has the focus a phone's on-screen keyboard covers about the
    // lower half of the screen: the dialog moves up just enough to stay above it, and back down
    // when the typing ends. A desktop types on its own keyboard and the dialog stays.
    property bool editing: false
    readonly property bool onScreenKeyboard: Qt.platform.os === "android" || Qt.platform.os === "ios"
    readonly property real keyboardShare: 0.5
    onEditingChanged: {
        if (!onScreenKeyboard)
            return
        if (editing)
            root.keyboardOpened(Math.min(0, root.height * (1 - root.keyboardShare) - card.height))
        else
            root.keyboardClosed()
    }
}
