import QtQuick

// A pre-action switch that always shows the presenter's state: a tap reports the wanted state
// and the switch goes back to following `value`, so a later change by the table screen (the
// remembered choices, a reset) shows as well. Compact, two rows fit the controls band.
Toggle {
    id: root
    property bool value: false
    signal changedByPlayer(bool on)

    implicitHeight: 39
    checked: value
    onToggled: (on) => {
        root.changedByPlayer(on)
        root.checked = Qt.binding(() => root.value)
    }
}
