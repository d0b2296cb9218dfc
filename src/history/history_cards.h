#pragma once
// Card lists of the history screens drawn as pictures: one picture per code, in list order.
#include <QString>
#include <QStringList>

namespace HistoryCards {

// The picture addresses of `codes`, in order. A malformed code stops the drawing there: the
// pictures before it are kept, `complete` (when given) turns false and `bad` names the code.
QStringList Sources(const QStringList& codes, bool* complete = nullptr, QString* bad = nullptr);

} // namespace HistoryCards
