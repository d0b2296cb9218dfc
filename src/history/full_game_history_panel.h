#pragma once
// FullGameHistoryPanel: the replay sheet of one game. SetData fills it from the game's record
// and shows it: the header, the players with their cards, the winners, every action in its
// street's section with the street's colour, and the community cards of each street. It is
// filled by the hand-history list (a row's tap) and by the table screen's previous-hand button.
// From it the same game can be stepped through on a table (tableReplay).
#include "core/records/history.h"
#include "shell/row_model.h"
#include "history/table_replay_panel.h"
#include "shell/screen.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

class UIManager;

// One player of the game: name and cards.
class PlayerNameWithCardsRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtPlayerName READ txtPlayerName CONSTANT)
    Q_PROPERTY(QStringList cardSources READ cardSources CONSTANT)

public:
    explicit PlayerNameWithCardsRowObject(const GameHistory::Player& player);
    QString txtPlayerName() const { return name_; }
    QStringList cardSources() const { return cards_; }

private:
    QString name_;
    QStringList cards_;
};

// One winner: name, amount and winning hand.
class PlayerWinnerRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtPlayerName READ txtPlayerName CONSTANT)
    Q_PROPERTY(QString txtWinningAmount READ txtWinningAmount CONSTANT)
    Q_PROPERTY(QStringList cardSources READ cardSources CONSTANT)

public:
    explicit PlayerWinnerRowObject(const GameHistory::Winner& winner);
    QString txtPlayerName() const { return name_; }
    QString txtWinningAmount() const { return amount_; }
    QStringList cardSources() const { return cards_; }
    const GameHistory::Winner& winner() const { return winner_; }

private:
    GameHistory::Winner winner_;
    QString name_, amount_;
    QStringList cards_;
};

// One action: the street's colour bar, the player, the action in its colour, the bet, cards.
class HandEventRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QColor imgColorLine READ imgColorLine CONSTANT)
    Q_PROPERTY(QString txtPlayerName READ txtPlayerName CONSTANT)
    Q_PROPERTY(QString txtPlayerAction READ txtPlayerAction CONSTANT)
    Q_PROPERTY(QColor actionColor READ actionColor CONSTANT)
    Q_PROPERTY(QString txtBetAmount READ txtBetAmount CONSTANT)
    Q_PROPERTY(QStringList cardSources READ cardSources CONSTANT)

public:
    // The action colours; an action without its own colour keeps the row's text colour.
    static inline const QColor colorSmallBlind{0x8f, 0xc1, 0xff};
    static inline const QColor colorBigBlind{0x5b, 0x8d, 0xf5};
    static inline const QColor colorCall{0x5c, 0xd0, 0x8f};
    static inline const QColor colorBet{0xf2, 0xa6, 0x3c};
    static inline const QColor colorText{0xec, 0xef, 0xea};

    // `action` is the parsed action number; none for "null".
    HandEventRowObject(const GameHistory::HandsEvent& event, std::optional<int> action, const QColor& streetColour);

    QColor imgColorLine() const { return line_; }
    QString txtPlayerName() const { return event_.playerName; }
    QString txtPlayerAction() const { return action_; }
    QColor actionColor() const { return actionColour_; }
    QString txtBetAmount() const { return bet_; }
    QStringList cardSources() const { return cards_; }
    const GameHistory::HandsEvent& handEvent() const { return event_; }

private:
    GameHistory::HandsEvent event_;
    QColor line_, actionColour_;
    QString action_, bet_;
    QStringList cards_;
};

// One street's section of the sheet: shown once it has an action or cards.
class StreetSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtTitle READ txtTitle CONSTANT)
    Q_PROPERTY(QColor color READ color CONSTANT)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QList<QString> cardSources READ cardSources NOTIFY changed)
    Q_PROPERTY(RowObjectModel* events READ events CONSTANT)

public:
    StreetSection(QString title, QColor colour, QObject* parent = nullptr);

    QString txtTitle() const { return title_; }
    QColor color() const { return colour_; }
    bool shown() const { return shown_; }
    QStringList cardSources() const { return cards_; }
    RowObjectModel* events() { return &rows_; }
    const RowList<HandEventRowObject>& rows() const { return rows_; }

    void Reset();
    void SetShown(bool shown);
    void AddEvent(std::unique_ptr<HandEventRowObject> row) { rows_.Append(std::move(row)); }
    void SetCards(const QStringList& sources);

signals:
    void changed();

private:
    QString title_;
    QColor colour_;
    bool shown_ = false;
    QStringList cards_;
    RowList<HandEventRowObject> rows_;
};

class FullGameHistoryPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtHeader1 READ txtHeader1 NOTIFY filled)
    Q_PROPERTY(QString txtHeader2 READ txtHeader2 NOTIFY filled)
    Q_PROPERTY(QString txtGameID READ txtGameID NOTIFY filled)
    Q_PROPERTY(RowObjectModel* players READ players CONSTANT)
    Q_PROPERTY(RowObjectModel* winners READ winners CONSTANT)
    Q_PROPERTY(bool winnersShown READ winnersShown NOTIFY filled)
    Q_PROPERTY(StreetSection* transPreFlop READ transPreFlop CONSTANT)
    Q_PROPERTY(StreetSection* transFlop READ transFlop CONSTANT)
    Q_PROPERTY(StreetSection* transTurn READ transTurn CONSTANT)
    Q_PROPERTY(StreetSection* transRiver READ transRiver CONSTANT)
    Q_PROPERTY(StreetSection* transShowDown READ transShowDown CONSTANT)
    Q_PROPERTY(TableReplayPanel* tableReplay READ tableReplay CONSTANT)
    Q_PROPERTY(bool replayAvailable READ replayAvailable NOTIFY filled)

public:
    enum Street {
        PreFlop,
        Flop,
        Turn,
        River,
        ShowDown,
        StreetCount
    };
    static inline const QColor colorPreFlop{0x3d, 0x7d, 0xd8};
    static inline const QColor colorFlop{0x2f, 0xa3, 0x6b};
    static inline const QColor colorTurn{0xd9, 0xa1, 0x3b};
    static inline const QColor colorRiver{0xc4, 0x55, 0x3b};
    static inline const QColor colorShowDown{0x8e, 0x5b, 0xd0};

    explicit FullGameHistoryPanel(UIManager& ui, QObject* parent = nullptr);
    ~FullGameHistoryPanel() override;

    // Fills the sheet from `fullHistory` and shows it; everything of the previous fill goes.
    void SetData(const GameHistory& fullHistory);
    Q_INVOKABLE void ClosePanel() { Hide(); }
    // "Replay on the table": the same game on the table replay, from its first step.
    Q_INVOKABLE void OnReplayOnTableButtonTap();

    QString txtHeader1() const { return header1_; }
    QString txtHeader2() const { return header2_; }
    QString txtGameID() const { return {}; }
    RowObjectModel* players() { return &players_; }
    RowObjectModel* winners() { return &winners_; }
    const RowList<PlayerNameWithCardsRowObject>& playerRows() const { return players_; }
    const RowList<PlayerWinnerRowObject>& winnerRows() const { return winners_; }
    bool winnersShown() const { return winnersShown_; }
    StreetSection* section(Street s) const { return sections_[size_t(s)].get(); }
    StreetSection* transPreFlop() const { return section(PreFlop); }
    StreetSection* transFlop() const { return section(Flop); }
    StreetSection* transTurn() const { return section(Turn); }
    StreetSection* transRiver() const { return section(River); }
    StreetSection* transShowDown() const { return section(ShowDown); }
    TableReplayPanel* tableReplay() { return &replay_; }
    bool replayAvailable() const { return !record_.players.isEmpty(); }
    const GameHistory& record() const { return record_; }

signals:
    void filled();
    // The view scrolls back to the top (each fill).
    void scrollToTop();

protected:
    void OnHidden() override;

private:
    void Reset();

    UIManager& ui_;
    GameHistory record_;
    QString header1_, header2_;
    RowList<PlayerNameWithCardsRowObject> players_;
    RowList<PlayerWinnerRowObject> winners_;
    bool winnersShown_ = false;
    std::array<std::unique_ptr<StreetSection>, StreetCount> sections_;
    TableReplayPanel replay_;
};
