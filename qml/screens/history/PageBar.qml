import QtQuick
import Quillmark.History as History

// The page-number bar: First, Previous, a window of page buttons, Next and Last.
Row {
    id: root
    required property History.PaginationPanel bar
    spacing: Theme.spacingXs
    visible: bar.shown
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Pages")

    component PageButton: Rectangle {
        id: button
        property alias text: label.text
        property bool selected: false
        signal tapped()
        width: Math.max(Theme.touchTarget, label.implicitWidth + 2 * Theme.spacingS)
        height: Theme.touchTarget
        radius: Theme.radiusS
        color: selected ? Theme.accent : (area.pressed ? Theme.panelRaised : Theme.textPrimary)
        opacity: enabled || selected ? 1 : 0.35
        border.width: 1
        border.color: Theme.panelBorder
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.onPressAction: if (button.enabled) button.tapped()
        Text {
            id: label
            anchors.centerIn: parent
            color: button.selected ? "#ffffff" : "#000000"
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.tapped()
        }
    }

    PageButton {
        objectName: "pageFirst"
        text: "\u00ab"
        Accessible.name: qsTr("First page")
        enabled: root.bar.firstEnabled
        onTapped: root.bar.OnFirstButtonTap()
    }
    PageButton {
        objectName: "pagePrevious"
        text: "\u2039"
        Accessible.name: qsTr("Previous page")
        enabled: root.bar.previousEnabled
        onTapped: root.bar.OnPreviousButtonTap()
    }
    Repeater {
        model: root.bar.pageButtons
        PageButton {
            required property int modelData
            objectName: "page" + modelData
            text: String(modelData)
            Accessible.name: qsTr("Page") + " " + modelData
            selected: modelData === (parent as PageBar).bar.selectedPage
            enabled: !selected
            onTapped: (parent as PageBar).bar.OnPageButtonTap(modelData)
        }
    }
    PageButton {
        objectName: "pageNext"
        text: "\u203a"
        Accessible.name: qsTr("Next page")
        enabled: root.bar.nextEnabled
        onTapped: root.bar.OnNextButtonTap()
    }
    PageButton {
        objectName: "pageLast"
        text: "\u00bb"
        Accessible.name: qsTr("Last page")
        enabled: root.bar.lastEnabled
        onTapped: root.bar.OnLastButtonTap()
    }
}
