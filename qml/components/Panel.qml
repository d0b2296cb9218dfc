import QtQuick

// A dark rounded card that holds a page or a dialog, opaque (a sheet over a list must not let
// the rows behind show through). Children go inside, with `padding`.
Item {
    id: root
    property int padding: Theme.spacingL
    property int radius: Theme.radiusL
    property color color: Theme.panel
    // What a screen reader calls the card (a page's or a dialog's title); its role is `accessibleRole`.
    property string accessibleName: ""
    property int accessibleRole: Accessible.Pane
    default property alias content: body.data
    Accessible.role: accessibleRole
    Accessible.name: accessibleName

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
    }

    Item {
        id: body
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
