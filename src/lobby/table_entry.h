#pragma once
// Entering a table from a cash row: the multi-table limit, the table password dialog and the
// location check, then the hand-off of the room to the table screen.
#include "core/records/room.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LobbyPanel;
struct TableData;

// The table password dialog. It remembers the room of the row that opened it; the typed text
// lives only here (bound to the view's field) and is cleared whenever the dialog opens or closes
// without a wrong-password answer.
class PrivateTablePasswordPopup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString txtTitle READ txtTitle NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)

public:
    explicit PrivateTablePasswordPopup(LobbyPanel& lobby);

    bool visible() const { return visible_; }
    QString txtTitle() const { return txtTitle_; }
    QString password() const { return password_; }
    void setPassword(const QString& text);
    const QString& roomId() const { return roomId_; }

    void OpenTablePasswordPopup(const TableData& row);
    // Sends "PrivateRoomLogin"; a tap while one is waiting for its answer does nothing.
    Q_INVOKABLE void OnUnlockButtonTap();
    bool unlocking() const { return unlocking_; }
    Q_INVOKABLE void OnCloseButtonTap() { Close(); }
    void Close();

signals:
    void changed();

private:
    void OnPrivateRoomLoginDone(const QString& roomId, const class QJsonArray& ack);

    LobbyPanel& lobby_;
    bool visible_ = false;
    QString txtTitle_;
    QString password_;
    QString roomId_;
    bool unlocking_ = false; // "PrivateRoomLogin" sent, no answer yet
};

class TableEntry {
public:
    static inline const QString kLimitMessageHead = QStringLiteral("You can not join more than ");
    static inline const QString kLimitMessageTail = QStringLiteral(" tables at the same time.");

    explicit TableEntry(LobbyPanel& lobby);

    PrivateTablePasswordPopup& passwordPopup() { return passwordPopup_; }

    // A tap on a cash row: limit, then password, then OnViewGameTap. While an entry is in flight
    // (the password answer, the location check, or the hand-off to the table screen) a tap does
    // nothing, so one table is entered once.
    void OnGameButtonTap(const TableData& row);
    bool inFlight() const { return locating_ || handingOver_ || passwordPopup_.unlocking(); }
    // Location check where the room asks for it, then the hand-off.
    void OnViewGameTap(const RoomsListing::Room& room);
    // Sets Poker.TableId, hands the room to the table screen, shows the loader, and after
    // `delay` seconds (0: the next frame) replaces the lobby by the table screen.
    void NextScreen(const RoomsListing::Room& room, double delay);

    // Drops whatever a pending check would still do (the lobby is being hidden) and takes down
    // the loader it showed.
    void Cancel();

private:
    void CheckGPSLocation(const RoomsListing::Room& room);
    void OnLocationFix(const RoomsListing::Room& room, double latitude, double longitude, int result,
                       quint64 generation);

    LobbyPanel& lobby_;
    PrivateTablePasswordPopup passwordPopup_;
    quint64 generation_ = 1;   // a pending location check belongs to the generation it started in
    bool locating_ = false;    // a location fix or its validation is pending (the loader is up)
    bool handingOver_ = false; // the room went to the table screen; the lobby goes next
};
