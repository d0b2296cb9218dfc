#pragma once
// TableLayout: where things stand on the table screen, in the screen's own units.
//
// The table screen is drawn in a fixed 1280 x 720 landscape area (y downwards) that the view
// scales to the window. Seats sit on an ellipse around the oval table: view slot 0 is at the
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
// The ellipse the seat views are centred on.
inline constexpr double kSeatRadiusX = 545;
inline constexpr double kSeatRadiusY = 262;
// Community cards.
inline constexpr double kCardWidth = 64;
inline constexpr double kCardHeight = 90;
inline constexpr double kCardGap = 8;

// The angle (radians, screen orientation) at which view slot `slot` of `count` stands.
inline double SlotAngle(int slot, int count)
{
    return std::numbers::pi / 2 - 2 * std::numbers::pi * double(slot) / double(count > 0 ? count : 1);
}

inline QPointF OnEllipse(double angle, double rx, double ry, double shrink = 1.0)
{
    return {kCentre.x() + std::cos(angle) * rx * shrink, kCentre.y() + std::sin(angle) * ry * shrink};
}

// Centre of the seat view at `slot`.
inline QPointF SeatCentre(int slot, int count = 9)
{
    return OnEllipse(SlotAngle(slot, count), kSeatRadiusX, kSeatRadiusY);
}
// The seat's bet marker, between the seat and the middle of the table.
inline QPointF BetMarker(int slot, int count = 9)
{
    return OnEllipse(SlotAngle(slot, count), kSeatRadiusX, kSeatRadiusY, 0.66);
}
// The seat's dealer button, beside its bet marker.
inline QPointF DealerButton(int slot, int count = 9)
{
    const double a = SlotAngle(slot, count) + 0.16;
    return OnEllipse(a, kSeatRadiusX, kSeatRadiusY, 0.74);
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
// Which side of a seat its cards are drawn: seats on the right half of the table show their
// cards on the left of the avatar, so that they point into the table. The bottom seat shows
// them on the left too, leaving the bottom right corner to the betting controls.
inline bool IsLeftProfilePanel(int slot, int count = 9)
{
    return slot == 0 || std::cos(SlotAngle(slot, count)) > 0.05;
}
} // namespace TableLayout
