#pragma once
// The rules shared by the table's chip sliders (buy-in and betting): single precision, a value
// outside the range is clamped to its end, a value that is not a number is refused, and a value
// strictly inside the range snaps to a multiple of the step (the small blind, halves to even).
#include <cmath>

#include "core/format.h"

struct ChipSlider {
    float min = 0;
    float max = 1;
    float value = 0;

    // Clamps `v` into [min, max] and takes it; false when nothing changes (or `v` is NaN).
    bool Assign(float v)
    {
        if (std::isnan(v))
            return false; // a value that is not a number would stick past every clamp
        if (v < min)
            v = min;
        else if (v > max)
            v = max;
        if (v == value)
            return false;
        value = v;
        return true;
    }

    // Snaps a value strictly inside the range to the step. A snapped value is clamped again;
    // should that land strictly inside once more it is snapped again, as the slider's own change
    // report would. Multiples of the step are fixed points, so this ends at once. A step of 0 or
    // one that is not finite leaves the value as it is. True when the value changed.
    bool SnapInside(float step)
    {
        if (step == 0 || !std::isfinite(step))
            return false;
        bool changed = false;
        for (int i = 0; i < 4 && min < value && value < max; ++i) {
            if (!Assign(MyExtension::RoundTo(value, step)))
                break;
            changed = true;
        }
        return changed;
    }
};
