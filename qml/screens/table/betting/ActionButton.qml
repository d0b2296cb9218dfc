import QtQuick

// A large action button of the betting panel: the action's name with its amount below it.
// `kind` picks the colour a player reads at a glance: "fold" (muted red), "call" (felt green),
// "raise" (the gold accent) or "allin" (deep red).
Item {
    id: root
    property string label
    property string amount
    property string kind: "call"
    signal clicked()

    implicitWidth: 150
    implicitHeight: 76
    opacity: enabled ? 1.0 : 0.45
    Accessible.role: Accessible.Button
    Accessible.name: amount.length > 0 ? label + " " + amount : label

    readonly property color base: kind === "fold" ? "#8a2f2a"
                                 : kind === "raise" ? Theme.accent
                                 : kind === "allin" ? "#6d1420"
                                 : "#22784f"
    readonly property color ink: kind === "raise" ? Theme.textOnAccent : Theme.textPrimary

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: Theme.radiusM
        color: "#66000000"
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        scale: area.pressed ? 0.97 : 1.0
        Behavior on scale { NumberAnimation { duration: Theme.durationFast } }
        border.width: 1
        border.color: Qt.lighter(root.base, 1.35)
        gradient: Gradient {
            GradientStop { position: 0.0; color: area.pressed ? root.base : Qt.lighter(root.base, 1.18) }
            GradientStop { position: 1.0; color: area.pressed ? Qt.darker(root.base, 1.25) : root.base }
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * Theme.spacingS
        spacing: 2
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            elide: Text.ElideRight
            color: root.ink
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLabel
            font.bold: true
        }
        Text {
            width: parent.width
            visible: root.amount.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: root.amount
            elide: Text.ElideRight
            color: root.ink
            opacity: 0.9
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
