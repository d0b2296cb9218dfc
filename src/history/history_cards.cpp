/*
 * Looks up each card code and collects its image source, ending at the first code without a card.
 */
#include "history/history_cards.h"

#include "core/cards.h"

namespace HistoryCards {

QStringList Sources(const QStringList& codes, bool* complete, QString* bad)
{
    QStringList sources;
    sources.reserve(codes.size());
    // Set before the loop, so an empty list counts as complete.
    if (complete)
        *complete = true;
    for (const QString& code : codes) {
        const auto image = Cards::GetCard(code);
        if (!image) {
            if (complete)
                *complete = false;
            if (bad)
                *bad = code;
            // Skipping instead would shift later pictures away from their codes' positions.
            break;
        }
        sources.append(Cards::ImageSource(*image));
    }
    return sources;
}

} // namespace HistoryCards
