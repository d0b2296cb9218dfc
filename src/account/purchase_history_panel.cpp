/*
 * Turns the server's chip movements into rows of date, amount, colour and other party. Showing the
 * panel raises a counter and sends a request that carries its value; the answer becomes rows only
 * if the counter still matches, and hiding raises it again and clears the list. The heading and
 * the rows' other-party text both follow the cash flag of the saved login data.
 */
#include "account/purchase_history_panel.h"

#include "core/constants.h"
#include "core/format.h"
#include "core/json/decode.h"
#include "core/log.h"
#include "core/records/account.h"
#include "net/socket_game_manager.h"
#include "shell/ui_manager.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

namespace {

// HH keeps the 24-hour clock even beside AP: five past three in the afternoon reads "15:05 PM".
const QString kShownFormat = QStringLiteral("yyyy-MM-dd HH:mm AP");

// Forms that carry no zone of their own beside ISO 8601's.
const QStringList kPlainForms = {
    QStringLiteral("yyyy-MM-dd HH:mm:ss"),
    QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
    QStringLiteral("yyyy-MM-dd HH:mm"),
};

// Tries the standard forms first, then the plain ones, and keeps the first that reads. The result
// is invalid when none fits, which the caller must check.
QDateTime ReadDate(const QString& text)
{
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::RFC2822Date);
    for (const QString& form : kPlainForms) {
        if (when.isValid())
            break;
        when = QLocale::c().toDateTime(text, form);
    }
    return when;
}

} // namespace

// With a zone two hours ahead of UTC, "2024-03-05T14:07:00Z" gives "2024-03-05 16:07 PM", while
// the same text without the Z gives "2024-03-05 14:07 PM".
QString PurchaseHistoryPanel::FormatDate(const QString& date, const QTimeZone& zone)
{
    const QString text = date.trimmed();
    if (text.isEmpty())
        return QStringLiteral("---");
    QDateTime when = ReadDate(text);
    if (!when.isValid())
        return text;
    // Rebuilds the value from the same date and clock time in `zone`. Left as local time, it would
    // be shifted below whenever `zone` is not the system's.
    if (when.timeSpec() == Qt::LocalTime) // no zone in the text: the time is the shown zone's
        when = QDateTime(when.date(), when.time(), zone);
    return QLocale::c().toString(when.toTimeZone(zone), kShownFormat);
}

PurchaseHistoryRowObject::PurchaseHistoryRowObject(const purchaseHistoryData& entry, bool cashPlayer,
                                                   const QTimeZone& zone)
    : txtDate_(PurchaseHistoryPanel::FormatDate(entry.date, zone)),
      txtAmount_(MyExtension::ConvertToCommaSeparatedValue(entry.chips)),
      txtFromTo_(entry.fromTo),
      amountColor_(entry.isCredit ? QColor::fromRgbF(0, 1, 0, 1) : QColor::fromRgbF(1, 0, 0, 1)),
      fromToVisible_(cashPlayer)
{
}

PurchaseHistoryPanel::PurchaseHistoryPanel(UIManager& ui, QObject* parent) : Screen(ui.scheduler(), parent), ui_(ui) {}

void PurchaseHistoryPanel::OnShown()
{
    const bool cash = ui_.assetOfGame.SavedLoginData.isCash;
    if (cash != headingVisible_) {
        headingVisible_ = cash;
        emit headingChanged();
    }
    const quint64 showing = ++showing_;
    if (!ui_.SocketGameManager)
        return;
    QPointer<PurchaseHistoryPanel> self(this);
    ui_.SocketGameManager->GetPurchaseHistory([self, showing](const QJsonArray& args) {
        if (self)
            self->OnPurchaseHistoryDone(args, showing);
    });
}

void PurchaseHistoryPanel::OnHidden()
{
    ++showing_;
    rows_.Clear();
}

void PurchaseHistoryPanel::OnPurchaseHistoryDone(const QJsonArray& args, quint64 showing)
{
    if (showing != showing_)
        return;
    ui_.HideLoader();
    const auto decoded = Json::DecodePacket<purchaseHistory>(args);
    if (!decoded.ok()) {
        Log::Error(u"OnPurchaseHistoryDone", decoded.error());
        ui_.DisplayMessagePanel(Constants::Messages::SomethingWentWrong);
        return;
    }
    const purchaseHistory& answer = decoded.value();
    if (!answer.isSuccess()) {
        ui_.DisplayMessagePanel(answer.message);
        return;
    }
    // Flag and zone are read once, so the rows of one answer agree with each other.
    const bool cash = ui_.assetOfGame.SavedLoginData.isCash;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    std::vector<std::unique_ptr<PurchaseHistoryRowObject>> rows;
    rows.reserve(size_t(answer.result.size()));
    for (const purchaseHistoryData& entry : answer.result)
        rows.push_back(std::make_unique<PurchaseHistoryRowObject>(entry, cash, zone));
    // Adds to what the list holds; the clearing in OnHidden and the counter check above keep older
    // rows from piling up.
    rows_.Append(std::move(rows));
}
