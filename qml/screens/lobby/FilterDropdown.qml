import QtQuick

// One filter of the filter bar: a labelled button showing the current option; a tap opens
// the option list under it. chosen(index, text) reports the player's pick.
Item {
    id: root
    property string label: ""
    property var options: []
    property int currentIndex: 0
    property bool open: false
    signal chosen(int index, string text)
    signal opened()

    width: 170
    height: 60
    z: open ? 10 : 0

    Rectangle {
        id: face
        anchors.fill: parent
        // Read out as its label, with the option it holds.
        Accessible.role: Accessible.ComboBox
        Accessible.name: root.label
        Accessible.description: root.options.length > root.currentIndex ? root.options[root.currentIndex] : ""
        Accessible.onPressAction: { root.open = !root.open; if (root.open) root.opened() }
        radius: Theme.radiusS
        color: faceArea.pressed || root.open ? Theme.panelRaised : Theme.fieldBackground
        border.width: root.open ? 2 : 1
        border.color: root.open ? Theme.accent : Theme.fieldBorder

        Column {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingM
            anchors.right: caret.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: root.label
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.bold: true
                font.capitalization: Font.AllUppercase
                font.letterSpacing: 1
            }
            Text {
                width: parent.width
                text: root.options.length > root.currentIndex ? root.options[root.currentIndex] : ""
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontBody
                font.bold: true
                elide: Text.ElideRight
            }
        }
        Text {
            id: caret
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            text: root.open ? "\u25B2" : "\u25BC"
            color: Theme.accent
            font.pixelSize: 14
        }
        MouseArea {
            id: faceArea
            anchors.fill: parent
            onClicked: {
                root.open = !root.open
                if (root.open) root.opened()
            }
        }
    }

    Rectangle {
        id: list
        visible: root.open
        anchors.top: face.bottom
        anchors.topMargin: Theme.spacingXs
        width: root.width
        height: Math.min(root.options.length, 6) * 48 + 2 * Theme.spacingXs
        radius: Theme.radiusS
        color: Theme.panelRaised
        border.width: 1
        border.color: Theme.accent
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("%1 options").arg(root.label)

        FilterOptionList {
            anchors.fill: parent
            anchors.margins: Theme.spacingXs
            model: root.options
            chosenIndex: root.currentIndex
            onPicked: (index, text) => {
                root.open = false
                root.chosen(index, text)
            }
        }
    }
}
