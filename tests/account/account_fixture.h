#pragma once
// The account panels wired as in the app: the real UIManager on a manual clock, the real request
// layer over a channel that keeps every request as it would go on the socket and answers it with
// the server's JSON text, a real save file in a temporary folder over a credential store in
// memory, the real profile refresher behind the app's own answer to the transfer's refresh, and
// a picker the test chooses for.
#include "account/account_interfaces.h"
#include "account/my_account_panel.h"
#include "account/news_panel.h"
#include "account/settings_panel.h"
#include "app/app_services.h"
#include "lobby/lobby_interfaces.h"
#include "net/connection_state.h"
#include "net/socket_game_manager.h"
#include "shell/background_event_manager.h"
#include "shell/platform/image_picker.h"
#include "shell/storage/preferences.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"
#include "storage/storage_support.h"
#include "support/field_context.h"
#include "support/recording_channel.h"
#include "support/switchable_network.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace account_test {

// Keeps every request as the socket would receive it and answers the latest of an event.
struct Channel final : RequestChannel {
    std::vector<Emitted> sent;

    void Emit(const RequestRoute& route, const QString& event, const QByteArray& args, AckCallback ack) override
    {
        sent.push_back({route, event, args, std::move(ack)});
    }
    int Count(const QString& event) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const Emitted& e) { return e.event == event; }));
    }
    const Emitted* Last(const QString& event) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->event == event)
                return &*it;
        return nullptr;
    }
    // The payload object of the latest request of `event`; empty when none was sent.
    QJsonObject Payload(const QString& event) const
    {
        const Emitted* e = Last(event);
        return e ? QJsonDocument::fromJson(e->args).array().last().toObject() : QJsonObject();
    }
    // Answers one request: the latest of `event`, or the `nth` (from 0) when given.
    void Answer(const QString& event, const char* json, int nth = -1)
    {
        std::vector<const Emitted*> all;
        for (const Emitted& e : sent)
            if (e.event == event)
                all.push_back(&e);
        ASSERT_FALSE(all.empty()) << "no " << event.toStdString() << " was sent";
        const Emitted* e = nth < 0 ? all.back() : all.at(size_t(nth));
        AckCallback ack = e->ack; // the handler may send more requests, which moves the recorded ones
        ack(QJsonDocument::fromJson(QByteArray(json)).array());
    }
};

// The player chooses when the test says so.
struct ScriptedPicker final : ImagePicker {
    int opened = 0;
    Picked pending;
    void PickImage(Picked done) override
    {
        ++opened;
        pending = std::move(done);
    }
    void Choose(const QImage& picture)
    {
        ASSERT_TRUE(pending) << "the picker was not opened";
        Picked done = std::move(pending);
        done(picture);
    }
};

struct RecordingHeader final : LobbyHeader {
    QStringList shown;
    void ShowUsername(const QString& username) override { shown << username; }
};

struct OpenConnection final : ConnectionState {
    bool Open() const override { return true; }
};

struct FixedClock final : LocalClock {
    QDateTime now{QDate(2024, 5, 1), QTime(21, 15)};
    QDateTime Now() const override { return now; }
};

inline const QString kPlayerId = QStringLiteral("p-1");
inline const QString kCredentialKey = QString::fromLatin1(SaveLoad::kCredentialKey);

struct AccountFixture {
    Scheduler scheduler{Scheduler::Clock::Manual};
    qm::test::SwitchableNetwork network;
    QTemporaryDir folder;
    Channel channel;
    MemoryCredentialStore store;
    UIManager ui{scheduler, &network};
    qm::test::FieldContext context; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    std::unique_ptr<SaveLoad> save;
    std::unique_ptr<Preferences> preferences;
    OpenConnection connection;
    BackgroundEventManager refresher{ui, connection};
    AppProfileRefresh refresh{refresher};
    ScriptedPicker picker;
    RecordingHeader header;
    FixedClock clock;
    std::unique_ptr<MyAccountPanel> account;
    std::unique_ptr<NewsPanel> news;
    std::unique_ptr<SettingsPanel> settings;

    // A player logged in as "bob" with 1,000 chips, remembered, allowed to transfer.
    AccountFixture()
    {
        context.playerId = [this] { return ui.assetOfGame.SavedLoginData.PlayerId; };
        context.showMessage = [this](const QString& m) { ui.DisplayMessagePanel(m); };
        requests = std::make_unique<SocketGamemanager>(channel, context);
        ui.SocketGameManager = requests.get();
        save = std::make_unique<SaveLoad>(ui.assetOfGame.SavedLoginData, &store, folder.path());
        save->LoadGame();
        preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
        ui.preferences = preferences.get();

        LoginSaved& saved = ui.assetOfGame.SavedLoginData;
        saved.PlayerId = kPlayerId;
        saved.Username = QStringLiteral("bob");
        saved.password = QStringLiteral("old-secret");
        saved.isRememberMe = true;
        saved.chips = 1000;
        saved.SelectedAvatar = 2;
        saved.isInAppPurchaseAllowed = true;
        ui.isChipsTransferAllowed = true;
        ui.SetProfilePic(2);
        // The login wrote the save record: the name as typed, the password, remember-me.
        save->Save({QStringLiteral("bob"), QStringLiteral("old-secret"), true});

        account = std::make_unique<MyAccountPanel>(ui, save.get(), picker, header, refresh);
        news = std::make_unique<NewsPanel>(ui, clock);
        settings = std::make_unique<SettingsPanel>(ui, *preferences);
        // As the app wires it: the profile tab follows the refresher.
        QObject::connect(&refresher, &BackgroundEventManager::chipsChanged, account->profile(),
                         &ProfileScreenPanel::SetChips);
        QObject::connect(&refresher, &BackgroundEventManager::usernameChanged, account->profile(),
                         &ProfileScreenPanel::SetUsername);
    }

    ProfileScreenPanel& profile() { return *account->profile(); }
    SelectedAvatarPnel& avatar() { return *profile().avatarPanel(); }
    ChangePasswordPanel& password() { return *profile().passwordPanel(); }
    ChangeUsernamePanel& username() { return *profile().usernamePanel(); }
    TransferChipsPanel& transfer() { return *profile().transferPanel(); }
    UtilityMessagePanel& dialog() { return *ui.messagePanel(); }
    bool loaderShown() { return ui.loader()->visible(); }
    LoginSaved& saved() { return ui.assetOfGame.SavedLoginData; }

    // The account panel on view with its profile tab's answer in.
    void OpenProfile()
    {
        account->Show();
        channel.Answer(QStringLiteral("Playerprofile"),
                       R"([{"status":"success","result":{"playerId":"p-1","email":"bob@example.com",)"
                       R"("username":"bob","avatar":2,"chips":1000},"message":"","statusCode":"200"}])");
    }
    // The save file as the next start reads it, and the remembered password with it.
    LocalSaveData Reloaded()
    {
        LoginSaved fresh;
        SaveLoad again(fresh, &store, folder.path());
        again.LoadGame();
        return again.Record();
    }
};

} // namespace account_test
