/*
 * Requests the news each time the panel is shown and turns the answer into rows, which all open
 * one shared details panel with their own title and long text. OnShown numbers the showing and
 * sends the request; OnNewsBlogDone takes the answer only while that number is current. OnHidden
 * moves the number on and clears the rows, so a late answer cannot fill a closed panel.
 */
#include "account/news_panel.h"

#include "core/constants.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/account.h"
#include "core/records/envelope.h"
#include "lobby/lobby_interfaces.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>
#include <QQmlEngine>

void PanelNewsDetails::Open(const QString& title, const QString& description)
{
    if (title != title_ || description != description_) {
        title_ = title;
        description_ = description;
        emit contentChanged();
    }
    Show();
}

newsList::newsList(NewsPanel& panel, QString date, QString title, QString shortDesc, QString longDesc)
    : panel_(panel),
      date_(std::move(date)),
      title_(std::move(title)),
      shortDesc_(std::move(shortDesc)),
      longDesc_(std::move(longDesc))
{
}

void newsList::NewsListDetailPanelOpen()
{
    panel_.details()->Open(title_, longDesc_);
}

NewsPanel::NewsPanel(UIManager& ui, const LocalClock& clock, QObject* parent)
    : Screen(ui.scheduler(), parent), ui_(ui), clock_(clock), details_(ui.scheduler())
{
    QQmlEngine::setObjectOwnership(&details_, QQmlEngine::CppOwnership);
    ui.RegisterScreen(this);
    ui.WatchForTapGuard(&details_);
}

void NewsPanel::OnShown()
{
    details_.Hide();
    const quint64 showing = ++showing_;
    if (!ui_.SocketGameManager)
        return;
    // The answer may arrive after the panel is destroyed; the QPointer is null by then and the
    // callback does nothing.
    QPointer<NewsPanel> self(this);
    ui_.SocketGameManager->GetnewsBlog([self, showing](const QJsonArray& args) {
        if (self)
            self->OnNewsBlogDone(args, showing);
    });
}

void NewsPanel::OnHidden()
{
    // If the first showing sent 1, hiding makes the number 2 and the next showing 3, so the answer
    // carrying 1 is dropped.
    ++showing_;
    details_.Hide();
    rows_.Clear();
}

void NewsPanel::OnNewsBlogDone(const QJsonArray& args, quint64 showing)
{
    // Returns before HideLoader, so a stale answer cannot take down a loader that a newer request
    // may be using.
    if (showing != showing_)
        return;
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<PokerEventListResponse<GetnewsBlogResult>>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnNewsBlogDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const PokerEventListResponse<GetnewsBlogResult>& answer = decoded.value();
    if (!answer.isSuccess()) {
        ui_.DisplayMessagePanel(answer.message);
        return;
    }
    // Every row shows the day it is shown.
    const QString today = clock_.Now().date().toString(QStringLiteral("dd/MM/yyyy"));
    std::vector<std::unique_ptr<newsList>> rows;
    rows.reserve(size_t(answer.result.size()));
    for (const GetnewsBlogResult& item : answer.result)
        rows.push_back(std::make_unique<newsList>(*this, today, item.title, item.shortDesc, item.longDesc));
    rows_.Append(std::move(rows));
}
