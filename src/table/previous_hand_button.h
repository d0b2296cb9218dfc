#pragma once
// The table screen's previous-hand button: the full record of the table's previous game
// (PreviousGameId) asked of the server and shown on the hand history's replay sheet.
#include <QJsonArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class PreviousHandSheet;
class Screen;
class TableState;
class UIManager;

class PreviousHandButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    // The table has a previous game to show.
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

public:
    // `screen` is the table screen: when it hides, the sheet it opened closes.
    PreviousHandButton(UIManager& ui, TableState& state, Screen& screen, PreviousHandSheet& sheet,
                       QObject* parent = nullptr);

    bool available() const { return available_; }

    // Shows the loader and asks for the previous game's record; the sheet shows it on success,
    // the server's message is shown otherwise. Without a previous game nothing is sent.
    Q_INVOKABLE void OnPreviousHandButtonTap();

signals:
    void availableChanged();

private:
    void OnGameHistoryDone(const QJsonArray& args, quint64 serial);
    void FollowState();
    void FollowScreen();

    UIManager& ui_;
    TableState& state_;
    Screen& screen_;
    PreviousHandSheet& sheet_;
    bool available_ = false;
    // The newest request; an older answer, or one arriving after the screen hid, is dropped.
    quint64 serial_ = 0;
    bool waiting_ = false;
};
