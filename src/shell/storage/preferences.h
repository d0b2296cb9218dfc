#pragma once
// The player's preferences: a few integers and texts by key, in the platform's key-value store
// (QSettings; tests and tools pass an INI file of their own).
//
// Keys in use:
//   "Sound", "Vibration", "PushNotification"  int, 1 on and 0 off; EnsureDefaults() creates
//                                             each as 1 (the sound player calls it at start)
//   "CUSTOM_URL"                              text, the custom server address; empty when absent
//   "timezone"                                text, the time zone last reported; empty when absent
//   "ConfirmFold"                             int, 1 on and 0 off: a fold where checking is free
//                                             asks first; a missing key counts as on
//
// Every write reaches the store at once (no batching), so a crash does not lose a setting.
#include <QString>
#include <memory>

class QSettings;

class Preferences {
public:
    static constexpr char kSound[] = "Sound";
    static constexpr char kVibration[] = "Vibration";
    static constexpr char kPushNotification[] = "PushNotification";
    static constexpr char kCustomUrl[] = "CUSTOM_URL";
    static constexpr char kTimezone[] = "timezone";
    static constexpr char kConfirmFold[] = "ConfirmFold";

    // The platform's store for this application (organization and application names).
    Preferences();
    // An INI file at this path, created when first written.
    explicit Preferences(const QString& iniFilePath);
    ~Preferences();

    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Creates "Sound", "Vibration" and "PushNotification" with the value 1 where they do not
    // exist yet; existing values are kept.
    void EnsureDefaults();

    bool HasKey(const QString& key) const;
    // The stored integer, or defaultValue when the key is absent or does not hold an integer.
    int GetInt(const QString& key, int defaultValue = 0) const;
    void SetInt(const QString& key, int value);
    // The stored text, or defaultValue when the key is absent.
    QString GetString(const QString& key, const QString& defaultValue = QString()) const;
    void SetString(const QString& key, const QString& value);
    void DeleteKey(const QString& key);

    // The on/off switches; a missing key counts as on.
    bool SoundOn() const;
    bool VibrationOn() const;
    bool PushNotificationOn() const;
    bool ConfirmFoldOn() const;

    QString CustomUrl() const;
    void SetCustomUrl(const QString& url);
    QString Timezone() const;
    void SetTimezone(const QString& zone);

private:
    bool SwitchOn(const char* key) const;
    void Written();

    std::unique_ptr<QSettings> m_settings;
};
