#pragma once
// What the table suites build around a table screen: the manual clock, the shell, a connection,
// the request layer, and a lobby screen to return to.
//
// OfflineTable: requests go to a recording channel and nothing is connected; pushed events are
// fed to the presenters directly. LobbyFor: a connection to a test server (the scripted
// socket.io server of tests/peers), for suites that check what really goes over the wire.
//
// TableOutside: the rest of the app as the table screen's presenters see it (the wallet, the
// pictures, the sounds, the mini tables and the own turn's panels), each call written to one
// list in order ("add R1", "sound:dealt", "open-bet", ...), so a test reads what the table asked
// of the app and when.
#include "net/lobby.h"
#include "net/socket_game_manager.h"
#include "shell/scheduler.h"
#include "shell/screen.h"
#include "shell/ui_manager.h"
#include "support/recording_channel.h"
#include "table/bet_panel.h"
#include "core/records/snapshot.h"
#include "table/table_interfaces.h"
#include "table/table_state.h"

#include <QImage>
#include <QUrl>

#include <memory>
#include <optional>

namespace qm::test {

// A connection host with no screens: every question gets its default answer.
inline ConnectionHost& NoScreens()
{
    static ConnectionHost host;
    return host;
}

struct OfflineTable {
    Scheduler clock{Scheduler::Clock::Manual};
    UIManager ui{clock};
    Lobby connection{ui, NoScreens(), ServerSettings{}};
    RecordingChannel channel;
    // The table screen's state: the requests name its table.
    TableState state;
    FieldContext context = TableRequestContext(ui, [this] { return state.TableId(); });
    SocketGamemanager requests{channel, context};
    Screen lobbyScreen{clock};
};

inline QString SoundName(HandSound s)
{
    switch (s) {
    case HandSound::Attention: return QStringLiteral("attention");
    case HandSound::CardDealt: return QStringLiteral("dealt");
    case HandSound::Check: return QStringLiteral("check");
    case HandSound::Call: return QStringLiteral("call");
    case HandSound::Raise: return QStringLiteral("raise");
    case HandSound::Fold: return QStringLiteral("fold");
    case HandSound::ChipsToPot: return QStringLiteral("to-pot");
    case HandSound::ChipsFromPot: return QStringLiteral("from-pot");
    }
    return {};
}

struct TableOutside {
    QStringList calls;
    void operator()(const QString& what) { calls << what; }

    struct FakeWallet final : Wallet {
        TableOutside& log;
        QString id = QStringLiteral("me");
        double balance = 5000;
        explicit FakeWallet(TableOutside& l) : log(l) {}
        QString OwnPlayerId() const override { return id; }
        double Balance() const override { return balance; }
        void AddToBalance(double chips) override
        {
            balance += chips;
            log(QStringLiteral("balance+%1").arg(chips));
        }
        void SetBalance(double chips) override
        {
            balance = chips;
            log(QStringLiteral("balance=%1").arg(chips));
        }
    } wallet{*this};

    // Downloads are kept (to be answered by the test) unless `answer` is set: then each is
    // answered at once with that picture.
    struct FakePictures final : Pictures {
        QString baseUrl = QStringLiteral("http://127.0.0.1:1");
        std::optional<QImage> answer;
        QStringList urls;
        std::vector<std::function<void(const QImage&)>> pending;
        QString ServerBaseUrl() const override { return baseUrl; }
        void DownloadImage(const QUrl& url, std::function<void(const QImage&)> done) override
        {
            urls << url.toString();
            if (answer)
                done(*answer);
            else
                pending.push_back(std::move(done));
        }
    } pictures;

    struct FakeSounds final : TableSounds {
        TableOutside& log;
        explicit FakeSounds(TableOutside& l) : log(l) {}
        void Play(HandSound sound) override { log(QStringLiteral("sound:") + SoundName(sound)); }
        void Vibrate() override { log(QStringLiteral("vibrate")); }
    } sounds{*this};

    struct FakeRow final : MiniTableRow {
        TableOutside& log;
        QStringList playing;
        explicit FakeRow(TableOutside& l) : log(l) {}
        QStringList PlayingTables() const override { return playing; }
        void AddMiniTable(const RoomsListing::Room& room) override
        {
            playing << room.roomId;
            log(QStringLiteral("add ") + room.roomId);
        }
        void RemoveMiniTable(const QString& roomId) override { log(QStringLiteral("remove ") + roomId); }
        void DeselectAllTableSelection() override { log(QStringLiteral("deselect")); }
        void HighlightMiniTable(const QString& roomId) override { log(QStringLiteral("highlight ") + roomId); }
        void MiniTablePosition(double x, double) override { log(QStringLiteral("position %1").arg(x)); }
        void ShowAddTableButton() override { log(QStringLiteral("add-button")); }
        void HideAddTableButton() override { log(QStringLiteral("hide-add-button")); }
        void ReplaceMiniTableRoomId(const QString& a, const QString& b) override
        {
            log(QStringLiteral("replace %1 %2").arg(a, b));
        }
        void ReSubscribeMiniTables(const QString& roomId) override { log(QStringLiteral("resubscribe ") + roomId); }
    } row{*this};

    struct FakeTurn final : TurnControls {
        TableOutside& log;
        std::optional<OnTurnTimer> openedTurn;
        bool betShown = false;
        explicit FakeTurn(TableOutside& l) : log(l) {}
        void OpenBetPanel(const OnTurnTimer& turn) override
        {
            openedTurn = turn;
            betShown = true;
            log(QStringLiteral("open-bet"));
        }
        void HideBetPanel() override
        {
            betShown = false;
            log(QStringLiteral("hide-bet"));
        }
        bool BetPanelShown() const override { return betShown; }
        void ClearPreSelections() override { log(QStringLiteral("clear-pre")); }
        void ShowPreBetPanel() override { log(QStringLiteral("show-prebet")); }
        void HidePreBetPanel() override { log(QStringLiteral("hide-prebet")); }
        void ResetToggles() override { log(QStringLiteral("reset-toggles")); }
        void SetPrebetOptions(const DefaultButtons& d) override
        {
            log(QStringLiteral("prebet fold=%1 check=%2").arg(d.isFold).arg(d.isCheck));
        }
        void SetSitOutTogglesShown(bool shown) override { log(QStringLiteral("sitout:%1").arg(shown ? 1 : 0)); }
        void TurnOffSitOutToggles() override { log(QStringLiteral("sitout-off")); }
    } turn{*this};

    struct FakeVideo final : TableVideo {
        TableOutside& log;
        explicit FakeVideo(TableOutside& l) : log(l) {}
        void RegisterToggles() override { log(QStringLiteral("video-register")); }
        void HideToggles() override { log(QStringLiteral("video-hide-toggles")); }
        void Join() override { log(QStringLiteral("join-video")); }
        void Leave() override { log(QStringLiteral("leave-video")); }
    } video{*this};
};

// A connection to the server at `url` (not opened yet), with a fixed device id.
inline std::unique_ptr<Lobby> LobbyFor(ConnectionUi& ui, const QUrl& url)
{
    ServerSettings server;
    server.baseUrl = url.toString();
    return std::make_unique<Lobby>(ui, NoScreens(), server, ConnectionSettings{QStringLiteral("dev-1"), {}, {}});
}

} // namespace qm::test
