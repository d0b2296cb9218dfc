#include "shell/sound/sound_manager.h"

#include "core/log.h"
#include "shell/platform/vibrator.h"
#include "shell/storage/preferences.h"

#include <QMediaDevices>
#include <QSoundEffect>

#include <iterator>

const QList<SoundManager::Clip>& SoundManager::Clips()
{
    static const QList<Clip> clips = {
        {"Attention", "attention.wav"},
        {"Card_Dealt", "card_dealt.wav"},
        {"Check", "check.wav"},
        {"call_raise", "call_raise.wav"},
        {"Raise", "raise.wav"},
        {"Fold", "fold.wav"},
        {"chips_moved_to_pot", "chips_moved_to_pot.wav"},
        {"chips_moved_from_pot", "chips_moved_from_pot.wav"},
    };
    return clips;
}

SoundManager::SoundManager(Preferences& preferences, Vibrator& vibrator, const QUrl& clipFolder,
                           const QAudioDevice& output, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_vibrator(vibrator)
{
    // The preferences exist before any screen reads them.
    m_preferences.EnsureDefaults();

    m_parent = new QObject(this);
    m_parent->setObjectName(QStringLiteral("Parent"));
    // In the order of Clips().
    QSoundEffect** sources[] = {&m_Attention, &m_Card_Dealt, &m_Check, &m_call_raise,
                                &m_Raise, &m_Fold, &m_chips_moved_to_pot, &m_chips_moved_from_pot};
    const QList<Clip>& clips = Clips();
    Q_ASSERT(clips.size() == qsizetype(std::size(sources)));
    for (qsizetype i = 0; i < clips.size(); ++i) {
        *sources[i] = MakeSource(clipFolder, clips[i].file, output);
        (*sources[i])->setObjectName(QString::fromLatin1(clips[i].sound));
    }

    m_allAudios = m_parent->findChildren<QSoundEffect*>();
    ApplyVolume(m_preferences.SoundOn());
}

SoundManager::~SoundManager() = default;

QSoundEffect* SoundManager::MakeSource(const QUrl& clipFolder, const char* file,
                                       const QAudioDevice& output)
{
    auto* source = output.isNull() ? new QSoundEffect(m_parent) : new QSoundEffect(output, m_parent);
    const QUrl url = clipFolder.resolved(QUrl(QString::fromLatin1(file)));
    connect(source, &QSoundEffect::statusChanged, source, [source, url] {
        if (source->status() == QSoundEffect::Error)
            Log::Debug(QStringLiteral("Sound: cannot load ") + url.toString());
    });
    source->setSource(url);
    return source;
}

void SoundManager::ApplyVolume(bool soundOn)
{
    m_volumeOn = soundOn;
    for (QSoundEffect* source : m_allAudios)
        source->setVolume(soundOn ? 1.0f : 0.0f);
}

void SoundManager::Play(QSoundEffect* source)
{
    // The volume follows the preference at every call, not only at start-up: a player who
    // turns sound on in the settings hears the very next sound, and one who turns it off
    // also silences a clip still ringing.
    const bool on = m_preferences.SoundOn();
    if (on != m_volumeOn)
        ApplyVolume(on);
    if (!on)
        return;
    // Restart from the beginning even when the clip is still playing (a fast deal).
    source->stop();
    source->play();
}

void SoundManager::AttentionSoundOnce() { Play(m_Attention); }
void SoundManager::Card_DealtClickOnce() { Play(m_Card_Dealt); }
void SoundManager::CheckClickOnce() { Play(m_Check); }
void SoundManager::CallClickOnce() { Play(m_call_raise); }
void SoundManager::RaiseClickOnce() { Play(m_Raise); }
void SoundManager::FoldClickOnce() { Play(m_Fold); }
void SoundManager::chips_moved_to_potClickOnce() { Play(m_chips_moved_to_pot); }
void SoundManager::chips_moved_from_potClickOnce() { Play(m_chips_moved_from_pot); }

void SoundManager::Vibrate()
{
    if (m_preferences.VibrationOn())
        m_vibrator.Vibrate();
}
