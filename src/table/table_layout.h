#pragma once
// TableLayout: where things stand on the table screen, in the screen's own units.
//
// The table screen is drawn in a fixed 1280 x 720 landscape area (y downwards) that the view
// scales to the window. A table is drawn with exactly its own number of seats. Seats sit on an ellipse around the oval table: view slot 0 is at the
// bottom centre and the slots go round counter-clockwise on screen, so the next server seat
// (one slot lower) is the one to the player's left, where the action goes next. The presenters
// use the same points for flying cards and chips, so a flight starts and lands exactly where
// the view draws its seat, bet marker, pot and community cards.
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <numbers>

namespace TableLayout {
inline constexpr double kWidth = 1280;
inline constexpr double kHeight = 720;
inline constexpr QPointF kCentre{640, 330};
// The felt: the oval drawn under everything.
inline constexpr double kTableRadiusX = 470;
inline constexpr double kTableRadiusY = 215;
// The ellipse the seat views are centred on (a little below the table's centre, so that the
// top seats' rings and winner glows stay inside the screen).
inline constexpr QPointF kSeatCentre{640, 334};
inline constexpr double kSeatRadiusX = 545;
inline constexpr double kSeatRadiusY = 255;
// Community cards.
inline constexpr double kCardWidth = 64;
inline constexpr double kCardHeight = 90;
inline constexpr double kCardGap = 8;

// The bottom corners of the table belong to the player's own controls (the betting panel on
// the right, the re-buy and extra-time buttons on the left): no other seat stands closer to
// the bottom centre than this angle on either side.
inline constexpr double kBottomGap = 64.0 * std::numbers::pi / 180.0;

// The angle (radians, screen orientation) at which view slot `slot` of `count` stands: slot 0
// at the bottom centre, the others counter-clockwise at equal steps, or, where equal steps
// would bring the seats beside the own one into the bottom corners, spread evenly over the
// oval outside kBottomGap.
inline double SlotAngle(int slot, int count)
{
    constexpr double pi = std::numbers::pi;
    const int n = count > 0 ? count : 1;
    if (slot == 0 || n == 1)
        return pi / 2;
    const double step = 2 * pi / double(n);
    if (step >= kBottomGap || n < 3)
        return pi / 2 - step * double(slot);
    return pi / 2 - kBottomGap - (2 * pi - 2 * kBottomGap) * double(slot - 1) / double(n - 2);
}

inline QPointF OnEllipse(double angle, double rx, double ry, double shrink = 1.0)
{
    return {kSeatCentre.x() + std::cos(angle) * rx * shrink, kSeatCentre.y() + std::sin(angle) * ry * shrink};
}

// Centre of the seat view at `slot`.
inline QPointF SeatCentre(int slot, int count = 9)
{
    return OnEllipse(SlotAngle(slot, count), kSeatRadiusX, kSeatRadiusY);
}
// The seat's bet marker, between the seat and the middle of the table, clear of the name plate
// under the top seats' avatars.
inline QPointF BetMarker(int slot, int count = 9)
{
    return OnEllipse(SlotAngle(slot, count), kSeatRadiusX, kSeatRadiusY, 0.58);
}
inline bool IsLeftProfilePanel(int slot, int count);
// The seat's dealer button, beside its bet marker (far enough for a long amount), on the side
// away from the seat's own cards.
inline QPointF DealerButton(int slot, int count = 9)
{
    const double side = IsLeftProfilePanel(slot, count) ? -1.0 : 1.0;
    const double a = SlotAngle(slot, count) + side * 0.3;
    return OnEllipse(a, kSeatRadiusX, kSeatRadiusY, 0.6);
}
// A side pot drawn for `slot` (side pots are drawn at the seat they belong to).
inline QPointF SidePot(int slot, int count = 9)
{
    return OnEllipse(SlotAngle(slot, count), kSeatRadiusX, kSeatRadiusY, 0.45);
}
// Centre of community card `i` (0..4).
inline QPointF CommunityCard(int i)
{
    return {kCentre.x() + (i - 2) * (kCardWidth + kCardGap), kCentre.y()};
}
// The main pot, above the community cards.
inline constexpr QPointF kMainPot{640, 245};
// Where dealt cards come from.
inline constexpr QPointF kDealer{640, 160};
// The band right of the own seat along the bottom edge where the player's own controls stand:
// the bet sizing (or, on other players' turns, the pre-actions) above the row of action
// buttons. No seat, bet, dealer button or card of another seat reaches into it.
inline constexpr QRectF kControlsBand{730, 548, 546, 168};
// Within the band: the upper part holds the sizing or the pre-actions, the lower the actions.
inline constexpr double kActionRowHeight = 76;
// The bottom left corner: re-buy and extra time.
inline constexpr QRectF kLeftControls{16, 640, 420, 60};

// Which side of a seat its cards are drawn: seats on the right half of the table show their
// cards on the left of the avatar, so that they point into the table. The bottom seat shows
// them on the left too, leaving the bottom right corner to the betting controls.
inline bool IsLeftProfilePanel(int slot, int count = 9)
{
    return slot == 0 || std::cos(SlotAngle(slot, count)) > 0.05;
}
} // namespace TableLayout
