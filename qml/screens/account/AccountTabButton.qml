import QtQuick

// One tab of the account area's tab rows: highlighted while `selected`; chosen() on a tap.
Item {
    id: tab
    property string text
    property bool selected: false
    signal chosen()

    implicitWidth: Math.max(180, label.implicitWidth + 2 * Theme.spacingL)
    height: 48
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: tab.chosen()

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        color: tab.selected ? Theme.accent : (tabArea.pressed ? Theme.panelRaised : "#66000000")
        border.width: tab.selected ? 0 : 1
        border.color: Theme.panelBorder
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: tab.text
        color: tab.selected ? Theme.textOnAccent : Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        font.bold: true
    }
    MouseArea {
        id: tabArea
        anchors.fill: parent
        onClicked: tab.chosen()
    }
}
