/*
 * Keeps settings in one QSettings object that lives as long as the instance. Every change ends in
 * Written(), which pushes it out and logs a failure, and the named switches and texts are thin
 * layers over GetInt(), GetString() and SetString(). Reads never write: an absent key yields the
 * caller's default and stays absent until EnsureDefaults() or a setter creates it.
 */
#include "shell/storage/preferences.h"

#include "core/log.h"

#include <QSettings>

namespace {

QString KeyOf(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

Preferences::Preferences() : m_settings(std::make_unique<QSettings>()) {}

Preferences::Preferences(const QString& iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat))
{
}

Preferences::~Preferences() = default;

void Preferences::EnsureDefaults()
{
    // One sync covers all the keys added here, and a start that finds all three present writes
    // nothing.
    bool changed = false;
    for (const char* key : {kSound, kVibration, kPushNotification}) {
        if (!m_settings->contains(KeyOf(key))) {
            m_settings->setValue(KeyOf(key), 1);
            changed = true;
        }
    }
    if (changed)
        Written();
}

bool Preferences::HasKey(const QString& key) const
{
    return m_settings->contains(key);
}

int Preferences::GetInt(const QString& key, int defaultValue) const
{
    // Asked without a default, so an absent key comes back as an invalid QVariant. Text that
    // parses, such as "12" from an INI file, gives 12; "abc" gives defaultValue.
    const QVariant v = m_settings->value(key);
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    const int value = v.toInt(&ok);
    return ok ? value : defaultValue;
}

void Preferences::SetInt(const QString& key, int value)
{
    m_settings->setValue(key, value);
    Written();
}

QString Preferences::GetString(const QString& key, const QString& defaultValue) const
{
    const QVariant v = m_settings->value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

void Preferences::SetString(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
    Written();
}

void Preferences::DeleteKey(const QString& key)
{
    m_settings->remove(key);
    Written();
}

bool Preferences::SwitchOn(const char* key) const
{
    // Only exactly 1 is on. A stored 0 or 2 is off, while a missing or non-numeric value falls
    // back to 1.
    return GetInt(KeyOf(key), 1) == 1;
}

bool Preferences::SoundOn() const { return SwitchOn(kSound); }
bool Preferences::VibrationOn() const { return SwitchOn(kVibration); }
bool Preferences::PushNotificationOn() const { return SwitchOn(kPushNotification); }

bool Preferences::ConfirmFoldOn() const
{
    return SwitchOn(kConfirmFold);
}

QString Preferences::CustomUrl() const { return GetString(KeyOf(kCustomUrl)); }
void Preferences::SetCustomUrl(const QString& url) { SetString(KeyOf(kCustomUrl), url); }
QString Preferences::Timezone() const { return GetString(KeyOf(kTimezone)); }
void Preferences::SetTimezone(const QString& zone) { SetString(KeyOf(kTimezone), zone); }

void Preferences::Written()
{
    m_settings->sync();
    // The setters return nothing, so this log line is the only sign of a failed write.
    if (m_settings->status() != QSettings::NoError)
        Log::Debug(QStringLiteral("Preferences could not be written: ") + m_settings->fileName());
}
