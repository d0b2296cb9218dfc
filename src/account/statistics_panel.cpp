/*
 * Fills the statistics tab from a single server answer per showing. Showing the panel selects the
 * counts tab and asks for the leaderboard; the reply is matched to its showing, decoded, and
 * turned into rows and counters. Hiding drops the rows but keeps the counters, so reopening starts
 * with the last known counts.
 */
#include "account/statistics_panel.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/account.h"
#include "core/records/envelope.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>

LeaderboardRowObject::LeaderboardRowObject(int position, QString player, double amount)
    : txtPosition_(QString::number(position)),
      txtPlayer_(std::move(player)),
      txtAmount_(MyExtension::ConvertToCommaSeparatedValue(amount))
{
}

StatisticsPanel::StatisticsPanel(UIManager& ui, QObject* parent) : Screen(ui.scheduler(), parent), ui_(ui) {}

void StatisticsPanel::SelectedOptionButtonTap(int i)
{
    // With two tabs, 0 and 1 pass through, while 2 or -5 becomes -1.
    const int tab = (i >= 0 && i < kTabCount) ? i : -1;
    if (tab == selectedTab_)
        return;
    selectedTab_ = tab;
    emit tabChanged();
}

void StatisticsPanel::OnShown()
{
    SelectedOptionButtonTap(0);
    // The first showing sends 1; hiding makes it 2 and reopening 3, so a late answer carrying 1 is
    // dropped.
    const quint64 showing = ++showing_;
    if (!ui_.SocketGameManager)
        return;
    // Becomes null if the panel is destroyed before the reply runs.
    QPointer<StatisticsPanel> self(this);
    ui_.SocketGameManager->GetLeaderboard([self, showing](const QJsonArray& args) {
        if (self)
            self->OnLeaderboardDone(args, showing);
    });
}

void StatisticsPanel::OnHidden()
{
    ++showing_;
    rows_.Clear();
}

void StatisticsPanel::OnLeaderboardDone(const QJsonArray& args, quint64 showing)
{
    // The answer of an earlier showing, or one that arrives after the panel was hidden.
    if (showing != showing_)
        return;
    // Done before decoding, so an unreadable or refused answer hides the loader too.
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventResponse<TournamentData>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnLeaderboardDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const PokerEventResponse<TournamentData>& answer = decoded.value();
    if (!answer.isSuccess()) {
        ui_.DisplayMessagePanel(answer.message);
        return;
    }
    const TournamentData& r = answer.result;
    rows_.Clear();
    std::vector<std::unique_ptr<LeaderboardRowObject>> rows;
    rows.reserve(size_t(r.topPlayer.size()));
    for (const TopPlayer& p : r.topPlayer)
        rows.push_back(std::make_unique<LeaderboardRowObject>(p.position, p.player, p.amount));
    rows_.Append(std::move(rows));
    // One signal serves all four counters, and an unchanged answer emits nothing.
    if (r.gamePlayed != gamePlayed_ || r.won != won_ || r.lost != lost_ || r.rank != rank_) {
        gamePlayed_ = r.gamePlayed;
        won_ = r.won;
        lost_ = r.lost;
        rank_ = r.rank;
        emit countersChanged();
    }
}
