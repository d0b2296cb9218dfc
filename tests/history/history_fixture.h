#pragma once
// The hand-history screens wired as in the app: the real UIManager on a manual clock, the real
// request layer over a channel that keeps every request and answers it with the server's JSON
// text, the replay sheet and the list that fills it. The recorded answers come from the
// practice server (tests/history/record_hands.js): three hands played at the "Starter" table.
#include "core/format.h"
#include "core/json/decode.h"
#include "core/records/envelope.h"
#include "core/records/history.h"
#include "history/full_game_history_panel.h"
#include "history/game_hand_history_panel.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"
#include "support/switchable_network.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

namespace history_test {

// A recorded file of tests/history/data, as its text.
inline QByteArray Recorded(const QString& name)
{
    QFile file(QStringLiteral(QM_SOURCE_DIR "/tests/history/data/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// The full record of recorded hand n (1 to 3).
inline GameHistory RecordedHand(int n)
{
    const auto answer = Json::DecodePacket<PokerEventResponse<FullGameHistoryResult>>(
        Recorded(QStringLiteral("hand_%1.json").arg(n)));
    EXPECT_TRUE(answer.ok()) << answer.error().toStdString();
    return answer.value().result.gameHistory;
}

// What the server pushed to the recording player during hand n.
inline QJsonObject RecordedPushes(int n)
{
    return QJsonDocument::fromJson(Recorded(QStringLiteral("hand_%1_pushed.json").arg(n))).object();
}

struct HistoryFixture {
    Scheduler scheduler{Scheduler::Clock::Manual};
    qm::test::SwitchableNetwork network;
    RecordingChannel channel;
    UIManager ui{scheduler, &network};
    qm::test::FieldContext context = TableRequestContext(ui);
    std::unique_ptr<SocketGamemanager> requests;
    std::unique_ptr<FullGameHistoryPanel> sheet;
    std::unique_ptr<GameHandHistoryPanel> list;

    HistoryFixture()
    {
        requests = std::make_unique<SocketGamemanager>(channel, context);
        ui.SocketGameManager = requests.get();
        ui.assetOfGame.SavedLoginData.PlayerId = RecordedPushes(1).value(QStringLiteral("playerId")).toString();
        sheet = std::make_unique<FullGameHistoryPanel>(ui);
        list = std::make_unique<GameHandHistoryPanel>(ui, *sheet);
    }

    bool loaderShown() { return ui.loader()->visible(); }
    UtilityMessagePanel& dialog() { return *ui.messagePanel(); }
    QJsonObject Payload(const QString& event) const
    {
        const Emitted* e = channel.Last(event);
        return e ? QJsonDocument::fromJson(e->args).array().last().toObject() : QJsonObject();
    }
    // Answers the nth request of `event` (from 0), whatever came after it.
    void AnswerNth(const QString& event, int nth, const QByteArray& json)
    {
        const auto all = channel.Sent(event);
        ASSERT_LT(size_t(nth), all.size());
        AckCallback ack = all[size_t(nth)]->ack;
        ack(QJsonDocument::fromJson(json).array());
    }
};

} // namespace history_test
