#include "core/vocabulary.h"

namespace vocabulary_detail {

std::optional<std::int32_t> ParseWholeNumber(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so that the most negative 32-bit value fits.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 - (c - u'0');
        if (value < std::int64_t(INT32_MIN))
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        if (value > std::int64_t(INT32_MAX))
            return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

QStringView TrimBlanks(QStringView text)
{
    return text.trimmed();
}

// Member names are ASCII, so letters are folded in ASCII only: a look-alike such as the
// Kelvin sign or the long s never matches "K" or "S".
bool EqualsIgnoringCase(QStringView a, std::u16string_view b)
{
    if (std::size_t(a.size()) != b.size())
        return false;
    const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (fold(a[qsizetype(i)].unicode()) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace vocabulary_detail

QString ToServerText(GameSpeed value)
{
    return VocabularyConversions::EnumName(value);
}

QString ToServerText(LimitType value)
{
    return VocabularyConversions::EnumName(value).toLower();
}

QString ToServerText(PokerGameType value)
{
    return VocabularyConversions::EnumName(value);
}

QString ToServerText(UIManagerCurrencyType value)
{
    return VocabularyConversions::EnumName(value);
}
