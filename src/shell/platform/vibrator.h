#pragma once
// The device's vibration motor.
//
// Screens never talk to this directly: they ask the sound player (SoundManager::Vibrate), which
// applies the player's "Vibration" preference first. Phones slot in their own implementation;
// the desktop has no motor.
#include <QString>

class Vibrator {
public:
    virtual ~Vibrator() = default;
    // One short buzz. Fire-and-forget: nothing is reported back.
    virtual void Vibrate() = 0;
};

// The desktop: there is nothing to vibrate. The first request writes one line to the debug
// log so that a developer knows why nothing happens; later requests are silent.
class DesktopVibrator final : public Vibrator {
public:
    static constexpr char kNoMotorLine[] = "Vibrate: this device has no vibration motor";

    void Vibrate() override;

private:
    bool m_logged = false;
};

// Counts requests instead of vibrating; for tests of screens that vibrate.
class RecordingVibrator final : public Vibrator {
public:
    void Vibrate() override { ++count; }

    int count = 0;
};
