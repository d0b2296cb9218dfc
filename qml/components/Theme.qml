pragma Singleton
import QtQuick

// The app's one look: colours, type scale, spacing and radii shared by every screen.
// Screens read these instead of writing their own numbers, so the app stays consistent.
QtObject {
    // Table felt (backgrounds of screens and the table).
    readonly property color feltLight: "#1d6b47"
    readonly property color felt: "#145236"
    readonly property color feltDark: "#0a2e1e"

    // Dark panels (cards, dialogs, lists) and their edges.
    readonly property color panel: "#15201b"
    readonly property color panelRaised: "#1e2b25"
    readonly property color panelBorder: "#2f4239"
    readonly property color scrim: "#b3000000"

    // The one accent: warm gold, used for primary actions, focus and highlights.
    readonly property color accent: "#e8b84a"
    readonly property color accentPressed: "#c99a32"
    readonly property color textOnAccent: "#1a1205"

    // Text.
    readonly property color textPrimary: "#f4f1e8"
    readonly property color textSecondary: "#a9b8b0"
    readonly property color textDisabled: "#5f6f67"
    readonly property color error: "#ff7a6b"
    readonly property color success: "#7fd49b"

    // Input fields.
    readonly property color fieldBackground: "#0e1713"
    readonly property color fieldBorder: "#3a4d44"

    // Type scale (logical pixels).
    readonly property int fontCaption: 14
    readonly property int fontBody: 18
    readonly property int fontLabel: 20
    readonly property int fontTitle: 28
    readonly property int fontHeadline: 40
    readonly property int fontDisplay: 56
    readonly property string fontFamily: "DejaVu Sans"

    // Spacing steps.
    readonly property int spacingXs: 4
    readonly property int spacingS: 8
    readonly property int spacingM: 16
    readonly property int spacingL: 24
    readonly property int spacingXl: 40

    // Corner radii.
    readonly property int radiusS: 8
    readonly property int radiusM: 14
    readonly property int radiusL: 22

    // Smallest touch target on a phone, and the standard control height.
    readonly property int touchTarget: 44
    readonly property int controlHeight: 56

    // Animation durations (ms).
    readonly property int durationFast: 120
    readonly property int durationNormal: 220
}
