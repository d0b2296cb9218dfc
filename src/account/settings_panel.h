#pragma once
// The settings panel, opened from the lobby menu: three on/off switches kept in the preferences
// ("Sound", "Vibration", "PushNotification"). The sound player reads "Sound" and "Vibration" at
// every sound and buzz, so a change takes effect with the very next one; "PushNotification" is
// only stored.
#include "shell/screen.h"

#include <QtQml/qqmlregistration.h>

class Preferences;
class UIManager;

class SettingsPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The image each switch shows: 1 for a stored 1 (on), 0 for anything else (a stored 0, or a
    // value that is neither, which the sound player treats as off too).
    Q_PROPERTY(int soundImage READ soundImage NOTIFY switchesChanged)
    Q_PROPERTY(int vibrationImage READ vibrationImage NOTIFY switchesChanged)
    Q_PROPERTY(int pushNotificationImage READ pushNotificationImage NOTIFY switchesChanged)

public:
    // `preferences` must be the store the sound player reads.
    SettingsPanel(UIManager& ui, Preferences& preferences, QObject* parent = nullptr);

    int soundImage() const { return Image(sound_); }
    int vibrationImage() const { return Image(vibration_); }
    int pushNotificationImage() const { return Image(push_); }

    // A tap stores 0 when the value was 1, and 1 for anything else.
    Q_INVOKABLE void SoundButtonTap();
    Q_INVOKABLE void VibrationButtonTap();
    Q_INVOKABLE void PushNotificationButtonTap();

signals:
    void switchesChanged();

protected:
    void OnShown() override;

private:
    static int Image(int value) { return value == 1 ? 1 : 0; }
    void Flip(const char* key, int& value);
    void Read();

    Preferences& preferences_;
    int sound_ = 1, vibration_ = 1, push_ = 1; // as stored
};
