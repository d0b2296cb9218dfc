#include "account/settings_panel.h"

#include "shell/storage/preferences.h"
#include "shell/ui_manager.h"

namespace {
// A key that does not exist counts as on, as the sound player counts it.
constexpr int kAbsent = 1;
} // namespace

SettingsPanel::SettingsPanel(UIManager& ui, Preferences& preferences, QObject* parent)
    : Screen(ui.scheduler(), parent), preferences_(preferences)
{
    ui.RegisterScreen(this);
}

void SettingsPanel::OnShown()
{
    Read();
}

void SettingsPanel::Read()
{
    const int sound = preferences_.GetInt(QString::fromLatin1(Preferences::kSound), kAbsent);
    const int vibration = preferences_.GetInt(QString::fromLatin1(Preferences::kVibration), kAbsent);
    const int push = preferences_.GetInt(QString::fromLatin1(Preferences::kPushNotification), kAbsent);
    if (sound == sound_ && vibration == vibration_ && push == push_)
        return;
    sound_ = sound;
    vibration_ = vibration;
    push_ = push;
    emit switchesChanged();
}

void SettingsPanel::Flip(const char* key, int& value)
{
    // What is stored now decides, not what the panel read when it opened.
    const QString name = QString::fromLatin1(key);
    value = preferences_.GetInt(name, kAbsent) == 1 ? 0 : 1;
    preferences_.SetInt(name, value);
    emit switchesChanged();
}

void SettingsPanel::SoundButtonTap()
{
    Flip(Preferences::kSound, sound_);
}

void SettingsPanel::VibrationButtonTap()
{
    Flip(Preferences::kVibration, vibration_);
}

void SettingsPanel::PushNotificationButtonTap()
{
    Flip(Preferences::kPushNotification, push_);
}
