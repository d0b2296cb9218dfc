import QtQuick

// A card list of the history screens: one small card picture per code, in order.
Row {
    id: root
    property list<string> sources
    property real cardWidth: 34
    // What a screen reader calls the group ("Own cards", "Winning hand").
    property string accessibleName: ""
    spacing: 3
    Accessible.role: Accessible.Graphic
    Accessible.name: accessibleName

    Repeater {
        model: root.sources
        CardView {
            required property string modelData
            source: modelData
            width: (parent as HistoryCards).cardWidth
            height: width * 1.4
        }
    }
}
