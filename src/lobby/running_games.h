#pragma once
// The player's running games, in two forms: the rooms put into the multi-table strip when the
// lobby is shown ("GetRunningGameList"), and the running-games popup with its own rows
// ("CheckRunningGame").
#include "core/records/room.h"

#include <QAbstractListModel>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LobbyPanel;

// One row of the running-games popup.
struct RegistredTableData {
    QString txtTableNumber;
    QString Roomid;
    QString Type;
    RoomsListing::Room data;

    void Fill(const RoomsListing::Room& room);
};

class RunningGames : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString txtNotice READ txtNotice NOTIFY changed)
    Q_PROPERTY(bool noticeIconVisible READ noticeIconVisible NOTIFY changed)
    Q_PROPERTY(bool popupVisible READ popupVisible NOTIFY changed)

public:
    static inline const QString kNotice = QStringLiteral("Running Game! Click here.");
    static constexpr double kJoinDelaySeconds = 2;

    enum Role {
        TableNumberRole = Qt::UserRole + 1,
        RoomIdRole,
        TypeRole
    };

    explicit RunningGames(LobbyPanel& lobby);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(RegistredTableDataList.size()); }
    const RegistredTableData& at(int row) const { return RegistredTableDataList[row]; }
    QString txtNotice() const { return txtNotice_; }
    bool noticeIconVisible() const { return noticeIconVisible_; }
    bool popupVisible() const { return popupVisible_; }

    // Puts the rooms the player already plays into the multi-table strip.
    void GetRunningGameList();
    // Asks for the running games of the popup; with the flag, drops the rows first.
    Q_INVOKABLE void RefreshRunningTable(bool displayLoader);
    // Opens (only with a notice) or closes the popup.
    Q_INVOKABLE void TournamentPopupCall(bool isOpen);
    Q_INVOKABLE void JoinButtonTap(int row);

    // The lobby is shown or hidden: no rows, no notice, popup closed.
    void Forget();

signals:
    void changed();

private:
    void OnRunningGameListDone(const QJsonArray& ack);
    void OnCheckRunningGameDone(const QJsonArray& ack);
    void SetRooms(const QList<RoomsListing::Room>& rooms);
    void ClearRows();

    LobbyPanel& lobby_;
    QList<RegistredTableData> RegistredTableDataList;
    QString txtNotice_;
    bool noticeIconVisible_ = false;
    bool popupVisible_ = false;
};
