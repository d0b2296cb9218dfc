#pragma once
// MiniTable: one small live tile of a table the player sits at, shown in the tile row over the
// table screen and the lobby.
//
// A tile keeps a copy of its room record and follows that room on the room's own namespace
// socket ("/" + namespaceString, shared with the table screen when it shows the same room):
// it shows the player's own hole cards there, pulses while it is the player's turn, hides the
// cards when the player folds, leaves, sits out or the hand ends, follows a tournament move to
// another table and goes away when the tournament ends. Its listeners are registered each time
// the tile is shown and all removed when it is hidden or destroyed; only the tile's own
// listener ids are removed, so the table screen's listeners on the same socket stay.
//
// Tiles are made and owned by TableManager; tapping one asks the manager to switch the table
// screen to its room.
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/json/decode.h"
#include "core/json/args.h"
#include "core/room_check.h"
#include "core/records/room.h"
#include "net/socketio/socket.h"
#include "table/poker_card.h"

class Scheduler;
class TableManager;

class MiniTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool selected READ imgSelected NOTIFY changed)
    Q_PROPERTY(bool pulse READ scalePunch NOTIFY changed)
    // The player's own turn at this table: the ring fills from `turnFillFrom` to full over
    // `turnSecondsLeft` seconds (a turn of `turnMaxSeconds`); `turnSerial` counts the turn
    // events, so that the view restarts the ring for a renewed turn (extra time).
    Q_PROPERTY(bool turnActive READ turnActive NOTIFY changed)
    Q_PROPERTY(double turnFillFrom READ turnFillFrom NOTIFY changed)
    Q_PROPERTY(double turnSecondsLeft READ turnSecondsLeft NOTIFY changed)
    Q_PROPERTY(double turnMaxSeconds READ turnMaxSeconds NOTIFY changed)
    Q_PROPERTY(int turnSerial READ turnSerial NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    // "cash" or "tournament": which tile background is drawn.
    Q_PROPERTY(QString background READ background NOTIFY changed)
    Q_PROPERTY(bool isTournament READ isTournament NOTIFY changed)
    // The four card views (PokerCard: imageSource, shown).
    Q_PROPERTY(QQmlListProperty<PokerCard> cards READ cardList CONSTANT)

public:
    static constexpr int kCardCount = 4;
    // A turn at a table not in front is announced when it starts and again with this much
    // time left.
    static constexpr double kHurrySeconds = 4.0;

    // The tile backgrounds. The Sit-n-Go picture exists in the art set but tiles never use it.
    enum class Background {
        cashMiniTable,
        regularTournamentMiniTable,
        sngTournamentMiniTable
    };

    // "OnSwitchRoom": the player's tournament seat moves from `roomId` to `newRoomId`.
    struct RegularTournament {
        QString roomId;
        QString newRoomId;
        QString namespaceString;
        QString pokerGameType;
        QString pokerGameFormat;
        QString tournamentTableWaitMessage;

        static constexpr auto fields = std::tuple{
            Json::Field{"roomId", &RegularTournament::roomId},
            Json::Field{"newRoomId", &RegularTournament::newRoomId},
            Json::Field{"namespaceString", &RegularTournament::namespaceString},
            Json::Field{"pokerGameType", &RegularTournament::pokerGameType},
            Json::Field{"pokerGameFormat", &RegularTournament::pokerGameFormat},
            Json::Field{"tournamentTableWaitMessage", &RegularTournament::tournamentTableWaitMessage},
        };
    };

    // The room and tournament keys of "SngTournamentFinished" and "RegularTournamentFinished"
    // (the winners they also carry are the table screen's business).
    struct TournamentFinished {
        QString tournamentId;
        QString roomId;

        static constexpr auto fields = std::tuple{
            Json::Field{"tournamentId", &TournamentFinished::tournamentId},
            Json::Field{"roomId", &TournamentFinished::roomId},
        };
    };

    // The pushed events a tile listens to while shown, in registration order. ("RoundComplete"
    // reaches the room too but changes nothing on a tile, so it is not listened to.)
    static const std::vector<QString>& TileEvents();

    explicit MiniTable(TableManager& manager, QObject* parent = nullptr);
    ~MiniTable() override;

    // --- State ---------------------------------------------------------------------------------
    bool imgSelected() const { return imgSelected_; }
    bool scalePunch() const { return scalePunch_; }
    bool turnActive() const { return scalePunch_; }
    double turnFillFrom() const { return turnMaxSeconds_ > 0 ? std::clamp(1.0 - turnSecondsLeft_ / turnMaxSeconds_, 0.0, 1.0) : 0.0; }
    double turnSecondsLeft() const { return turnSecondsLeft_; }
    double turnMaxSeconds() const { return turnMaxSeconds_; }
    int turnSerial() const { return turnSerial_; }
    bool shown() const { return shown_; }
    // The room the tile filters events by.
    QString roomId() const { return roomId_; }
    QString roomName() const { return miniTableRoomData.roomName; }
    Background imgTable() const { return imgTable_; }
    QString background() const;
    bool isTournament() const { return miniTableRoomData.isTournament; }
    // The socket the tile listens on while shown (null while hidden or without a connection).
    sio::Socket* _MiniSelectTableSocket() const { return socket_.data(); }
    // The namespace of the tile's room: "/" + namespaceString.
    QString Namespace() const;

    // The tile's copy of its room record.
    RoomsListing::Room miniTableRoomData;
    // The player's hole cards at this table (up to four views).
    std::array<std::unique_ptr<PokerCard>, kCardCount> Cards;
    Q_INVOKABLE PokerCard* card(int i) const
    {
        return i >= 0 && i < kCardCount ? Cards[size_t(i)].get() : nullptr;
    }
    QList<QObject*> cardObjects() const;
    // The same card views as a typed list for the QML.
    QQmlListProperty<PokerCard> cardList()
    {
        return {this, nullptr, [](QQmlListProperty<PokerCard>*) { return qsizetype(kCardCount); },
                [](QQmlListProperty<PokerCard>* list, qsizetype i) {
                    return static_cast<MiniTable*>(list->object)->card(int(i));
                }};
    }

    // --- Operations ----------------------------------------------------------------------------
    // Takes a copy of the record, filters by its room id, shows the selection frame and shows
    // the tile (which starts it the first time).
    void SetMiniTableData(const RoomsListing::Room& room);
    // Pulse off, cards hidden, "SubscribeRoom" sent again. When the connection has been
    // replaced since the tile started, the listeners move to the new connection's socket first.
    void ReSubscribeRoom();
    // Switches the table screen to this tile's room, unless that table is already in front.
    Q_INVOKABLE void OnMiniTableButtonTap();

    // Starting (listeners, subscription) and stopping (listeners removed, cards reset).
    void Show();
    void Hide();

    void SetSelected(bool selected);
    // The own turn: pulse and ring on (with the time the server gave) or off.
    void SetPulse(bool on);
    void StartOwnTurn(double secondsLeft, double maxSeconds);
    void SetBackground(Background background);
    // Renames the tile's filter and its record's room id.
    void SetRoomId(const QString& id);

    // --- Pushed events -------------------------------------------------------------------------
    // Each is what the tile's listener calls; public so that a recorded stream can be replayed.
    void OnTurnTimerReceived(const Json::Args& packet);
    void OnPlayerActionReceived(const Json::Args& packet);
    void OnPlayerCardsReceived(const Json::Args& packet);
    void OnGameFinishedReceived(const Json::Args& packet);
    void OnResetGameReceived(const Json::Args& packet);
    void OnPlayerLeftReceived(const Json::Args& packet);
    void OnIdealPlayerReceived(const Json::Args& packet);
    void OnSwitchRoomReceived(const Json::Args& packet);
    void OnTournamentFinishedReceived(const Json::Args& packet);

signals:
    void changed();

private:
    // An event is for this tile when its room id is the tile's or empty.
    bool ForThisTile(const QString& eventRoomId) const
    {
        return RoomCheck::Passes(RoomCheck::Rule::SameOrEmpty, eventRoomId, roomId_);
    }
    bool IsOwn(const QString& playerId) const;
    // This tile's room is the one the table screen shows right now.
    bool InFront() const;
    void HideAllCards();
    void Listen();
    void StopListening();
    void Subscribe();
    void Notify() { emit changed(); }

    TableManager& manager_;
    // The manager's clock, kept here: a tile is destroyed after its manager (as the manager's
    // child, or later when it was removed), so its destructor must not reach the manager.
    Scheduler& scheduler_;
    bool imgSelected_ = false;
    bool scalePunch_ = false;
    double turnSecondsLeft_ = 0;
    double turnMaxSeconds_ = 0;
    int turnSerial_ = 0;
    bool shown_ = false;
    QString roomId_;
    Background imgTable_ = Background::cashMiniTable;
    QPointer<sio::Socket> socket_;
    std::vector<sio::Socket::ListenerId> listeners_;
};
