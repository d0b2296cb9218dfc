#pragma once
// A login/register screen wired as in the app: the real UIManager, the real request layer over a
// channel that records what would go on the socket, a real save file in a temporary folder (no
// credential store), and the manual clock.
#include "support/field_context.h"
#include "support/switchable_network.h"
#include "account/login_register_panel.h"
#include "core/constants.h"
#include "net/socket_game_manager.h"
#include "shell/storage/save_file.h"
#include "shell/ui_manager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct SentRequest {
    QString event;
    QJsonObject payload;
    AckCallback ack;
};

struct RecordingChannel : RequestChannel {
    std::vector<SentRequest> sent;
    void Emit(const RequestRoute&, const QString& event, const QByteArray& args, AckCallback ack) override
    {
        sent.push_back({event, QJsonDocument::fromJson(args).array().last().toObject(), std::move(ack)});
    }
};

// An acknowledgement's argument array as the server sends it.
inline QJsonArray AckArgs(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).array();
}

struct LoginFixture {
    qm::test::SwitchableNetwork network;
    bool& online = network.online;
    CredentialStore* store = nullptr; // the save file's credential store; none by default
    Scheduler scheduler{Scheduler::Clock::Manual};
    QTemporaryDir folder;
    RecordingChannel channel;
    std::unique_ptr<UIManager> ui;
    qm::test::FieldContext requestContext; // outlives the requests
    std::unique_ptr<SocketGamemanager> requests;
    std::unique_ptr<SaveLoad> save;
    std::unique_ptr<LoginRegisterPanel> panel;
    Screen gameSelection{scheduler};

    // What the login asked of the rest of the app.
    QStringList ipReports, downloads, opened;
    QList<int> profilePics;
    int currencyImages = 0, quits = 0;
    struct Services final : AccountServices {
        LoginFixture& f;
        explicit Services(LoginFixture& fixture) : f(fixture) {}
        void ReportIpAddress(const QString& reason) override { f.ipReports << reason; }
        void SetProfilePic(int v) override { f.profilePics << v; }
        void DownloadProfilePicture(const QString& url) override { f.downloads << url; }
        void SetCurrencyImages() override { ++f.currencyImages; }
        void OpenUrl(const QString& url) override { f.opened << url; }
        void QuitApplication() override { ++f.quits; }
    } services{*this};

    LoginFixture() { Build(); }

    // A fresh start of the app over the same save folder: the save file is loaded again.
    void Build()
    {
        panel.reset();
        save.reset();
        requests.reset();
        ui.reset();
        ui = std::make_unique<UIManager>(scheduler, &network);
        qm::test::FieldContext& context = requestContext;
        context = {};
        context.playerId = [this] { return ui->assetOfGame.SavedLoginData.PlayerId; };
        context.fcmRegistrationToken = [] { return QString(); };
        context.deviceId = [] { return QStringLiteral("dev-1"); };
        context.networkReachable = [this] { return online; };
        context.showMessage = [this](const QString& m) { ui->DisplayMessagePanel(m); };
        requests = std::make_unique<SocketGamemanager>(channel, context);
        ui->SocketGameManager = requests.get();
        save = std::make_unique<SaveLoad>(ui->assetOfGame.SavedLoginData, store, folder.path());
        save->LoadGame();

        panel = std::make_unique<LoginRegisterPanel>(*ui, save.get(), services);
        ui->SetScreens(panel.get(), &gameSelection, nullptr, nullptr);
        ui->Reset();
    }

    LoginPanel& login() { return *panel->loginScreen(); }
    RegisterPanel& registration() { return *panel->registerScreen(); }
    forgetPasswordPanel& recovery() { return *panel->forgotpassword(); }
    UtilityMessagePanel& dialog() { return *ui->messagePanel(); }
    bool loaderShown() { return ui->loader()->visible(); }

    void TypeLogin(const QString& user, const QString& password, bool remember = false)
    {
        login().setLoginUsername(user);
        login().setLoginPassword(password);
        login().setRememberMe(remember);
    }
    // Answers the last request sent.
    void Answer(const char* json)
    {
        ASSERT_FALSE(channel.sent.empty());
        channel.sent.back().ack(AckArgs(json));
    }
    // Lets one frame pass.
    void NextFrame() { scheduler.Advance(scheduler.FrameInterval()); }
};
