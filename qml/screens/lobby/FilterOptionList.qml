import QtQuick

// The options of a filter (the model, a list of texts) with the chosen one (`chosenIndex`)
// highlighted; a tap on an option reports it with picked(index, text). Each row reaches the
// chosen index and the signal through its list (ListView.view).
ListView {
    property int chosenIndex: 0
    signal picked(int index, string text)

    boundsBehavior: Flickable.StopAtBounds
    delegate: Rectangle {
        id: option
        required property int index
        required property string modelData
        readonly property FilterOptionList options: ListView.view as FilterOptionList
        readonly property bool current: index === options.chosenIndex
        width: ListView.view.width
        height: 48
        Accessible.role: Accessible.ListItem
        Accessible.name: modelData
        Accessible.selectable: true
        Accessible.selected: current
        Accessible.onPressAction: option.options.picked(option.index, option.modelData)
        radius: Theme.radiusS - 2
        color: optionArea.pressed ? Theme.panelBorder
             : current ? "#33e8b84a" : "transparent"
        Text {
            anchors.left: parent.left
            anchors.leftMargin: Theme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            text: option.modelData
            color: option.current ? Theme.accent : Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.bold: option.current
        }
        MouseArea {
            id: optionArea
            anchors.fill: parent
            onClicked: option.options.picked(option.index, option.modelData)
        }
    }
}
