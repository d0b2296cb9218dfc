/*
 * Backs the server address form: showing it loads the stored address, edits replace the text and
 * clear the error, and submitting trims, checks and stores the text before hiding the screen and
 * announcing the choice.
 */
#include "shell/home_panel.h"

#include "core/log.h"
#include "shell/storage/preferences.h"

#include <QUrl>

HomePanel::HomePanel(Scheduler& scheduler, Preferences& preferences, QObject* parent)
    : Screen(scheduler, parent), preferences_(preferences)
{
}

void HomePanel::OnShown()
{
    address_ = preferences_.CustomUrl();
    error_.clear();
    emit changed();
}

void HomePanel::setAddress(const QString& text)
{
    if (text == address_)
        return;
    address_ = text;
    error_.clear();
    emit changed();
}

bool HomePanel::IsUsableAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty()
           && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

void HomePanel::OnSubmitButtonTap()
{
    QString text = address_.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    if (!IsUsableAddress(text)) {
        error_ = QStringLiteral("Enter the server address as http://host:port or https://host.");
        emit changed();
        return;
    }
    // Stored before the signal, so that slots of addressChosen can read the new address.
    preferences_.SetCustomUrl(text);
    // Phones switch to portrait here for the main screen set; a desktop window keeps its shape.
    Log::Debug(QStringLiteral("Server address stored: ") + text);
    Hide();
    emit addressChosen();
}
