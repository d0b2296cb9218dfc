#pragma once
// The sound player: one short clip per table event, the attention sound of the player's turn,
// and the vibration that goes with it.
//
// Sounds are fire-and-forget: every play operation restarts its clip from the beginning;
// nothing is queued or mixed here (the audio output mixes clips that overlap). Each play
// operation reads the "Sound" preference at the call, and Vibrate() reads "Vibration", so a
// change made on the settings screen takes effect with the next sound.
//
// Constructing the player is its start-up: it creates the "Sound", "Vibration" and
// "PushNotification" preferences (value 1) where they do not exist yet, collects every clip
// under its container Parent() into allAudios(), and sets their volume from "Sound".
#include <QAudioDevice>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class Preferences;
class QSoundEffect;
class Vibrator;

class SoundManager : public QObject {
    Q_OBJECT
public:
    // Where the app finds its clips: the resources bundled into the executable.
    static constexpr char kDefaultClipFolder[] = "qrc:/assets/sounds/";

    // The clip of each sound, a file name inside the clip folder.
    struct Clip {
        const char* sound; // the sound's name, as the play operations call it
        const char* file;
    };
    static const QList<Clip>& Clips();

    // clipFolder is a folder URL ending in "/" (qrc:/..., or a file URL in tests and tools).
    // output is the audio device to play on; a null device means the system's default output.
    // Neither preferences nor vibrator is owned; both must outlive the player.
    SoundManager(Preferences& preferences, Vibrator& vibrator,
                 const QUrl& clipFolder = QUrl(QString::fromLatin1(kDefaultClipFolder)),
                 const QAudioDevice& output = QAudioDevice(), QObject* parent = nullptr);
    ~SoundManager() override;

    // --- Play operations: each plays only when "Sound" is 1 (a missing key counts as 1). ---
    // The player's turn: the betting panel opens, or the own seat's turn timer arrives.
    Q_INVOKABLE void AttentionSoundOnce();
    // Each hole card dealt and each community card laid.
    Q_INVOKABLE void Card_DealtClickOnce();
    // A check, or a call of a zero amount.
    Q_INVOKABLE void CheckClickOnce();
    // A call of a non-zero amount.
    Q_INVOKABLE void CallClickOnce();
    // A bet or raise of a positive amount.
    Q_INVOKABLE void RaiseClickOnce();
    Q_INVOKABLE void FoldClickOnce();
    // A seat's bet gathered into the pot at the end of a betting round.
    Q_INVOKABLE void chips_moved_to_potClickOnce();
    // A pot paid to a winner, or a folded player's chips returned.
    Q_INVOKABLE void chips_moved_from_potClickOnce();

    // One buzz when "Vibration" is 1 (a missing key counts as 1).
    Q_INVOKABLE void Vibrate();

    // --- The sound sources ---------------------------------------------------------------
    QSoundEffect* Attention() const { return m_Attention; }
    QSoundEffect* Card_Dealt() const { return m_Card_Dealt; }
    QSoundEffect* Check() const { return m_Check; }
    QSoundEffect* call_raise() const { return m_call_raise; }
    QSoundEffect* Raise() const { return m_Raise; }
    QSoundEffect* Fold() const { return m_Fold; }
    QSoundEffect* chips_moved_to_pot() const { return m_chips_moved_to_pot; }
    QSoundEffect* chips_moved_from_pot() const { return m_chips_moved_from_pot; }

    // The container of every sound source.
    QObject* Parent() const { return m_parent; }
    // Every sound source found under Parent() at start-up.
    const QList<QSoundEffect*>& allAudios() const { return m_allAudios; }

private:
    QSoundEffect* MakeSource(const QUrl& clipFolder, const char* file, const QAudioDevice& output);
    void Play(QSoundEffect* source);
    void ApplyVolume(bool soundOn);

    Preferences& m_preferences;
    Vibrator& m_vibrator;
    QObject* m_parent = nullptr;
    QList<QSoundEffect*> m_allAudios;
    bool m_volumeOn = false;

    QSoundEffect* m_Attention = nullptr;
    QSoundEffect* m_Card_Dealt = nullptr;
    QSoundEffect* m_Check = nullptr;
    QSoundEffect* m_call_raise = nullptr;
    QSoundEffect* m_Raise = nullptr;
    QSoundEffect* m_Fold = nullptr;
    QSoundEffect* m_chips_moved_to_pot = nullptr;
    QSoundEffect* m_chips_moved_from_pot = nullptr;
};
