import QtQuick

// A dark rounded card that holds a page or a dialog. Children go inside, with `padding`.
Item {
    id: root
    property int padding: Theme.spacingL
    property int radius: Theme.radiusL
    property color color: Theme.panel
    default property alias content: body.data

    // Soft drop shadow: a slightly larger dark card behind.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -2
        anchors.topMargin: 2
        anchors.bottomMargin: -8
        radius: root.radius + 2
        color: "#55000000"
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.color
        border.width: 1
        border.color: Theme.panelBorder
        opacity: 0.97
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
