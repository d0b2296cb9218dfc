/*
 * Polls the player's profile on a scheduler loop and turns the answers into signals. A round
 * checks its conditions, sends the request and returns; the answer comes later in a callback,
 * which writes chips and name into the saved login data held by the UI manager before it signals
 * them. A failed answer changes nothing, so the next round serves as the retry.
 */
#include "shell/background_event_manager.h"

#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/envelope.h"
#include "core/records/profile.h"
#include "net/connection_state.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QPointer>

BackgroundEventManager::BackgroundEventManager(UIManager& ui, const ConnectionState& connection, QObject* parent)
    : QObject(parent), ui_(ui), connection_(connection)
{
}

BackgroundEventManager::~BackgroundEventManager()
{
    // The repeating callback captures a bare this, so it has to be cancelled before the object
    // goes.
    ui_.scheduler().CancelOwner(this);
}

void BackgroundEventManager::Start()
{
    if (started_)
        return;
    started_ = true;
    Round();
    ui_.scheduler().Every(this, kIntervalSeconds, [this] { Round(); });
}

void BackgroundEventManager::Round()
{
    // Skipped silently unless every condition holds; the next round is 12 s later anyway.
    if (!connection_.Open())
        return;
    if (ui_.assetOfGame.SavedLoginData.PlayerId.isEmpty())
        return;
    if (ui_.IsShown(ui_.GameScreeen) || ui_.IsShown(ui_.LoginRegisterScreen))
        return;
    if (!ui_.SocketGameManager)
        return;
    // The answer can arrive after this object is gone, hence a guarded pointer in the callback.
    QPointer<BackgroundEventManager> self(this);
    ui_.SocketGameManager->GetProfile([self](const QJsonArray& args) {
        if (self)
            self->OnGetProfileDone(args);
    });
}

void BackgroundEventManager::OnGetProfileDone(const QJsonArray& args)
{
    const auto answer = Json::DecodePacket<PokerEventResponse<Profile>>(args);
    if (!answer.ok() || !answer->isSuccess()) {
        Log::Debug(QStringLiteral("GetProfile fail"));
        return;
    }
    const Profile& r = answer->result;
    LoginSaved& saved = ui_.assetOfGame.SavedLoginData;
    saved.chips = r.chips;
    emit chipsChanged(r.chips);
    if (saved.Username != r.username) {
        saved.Username = r.username;
        emit usernameChanged(r.username);
    }
}
