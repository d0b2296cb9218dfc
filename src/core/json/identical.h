#pragma once
// Compares two records field by field through their field lists (decode.h): Json::Identical(a, b)
// is true when every member holds the same value, exactly: texts equal and both null or both
// not, numbers bit for bit (0 and -0 differ), lists element by element, nested records the same
// way. Json::FirstDifference(a, b) names the first member that differs, as a key path
// ("playerInfo[2].chips"), or nothing when the records are identical.
#include "core/json/decode.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <tuple>

namespace Json {

namespace detail {

// Each returns false and fills `path` (relative to the value) at the first difference.
inline bool sameValue(const QString& a, const QString& b, DecodeError&)
{
    return a == b && a.isNull() == b.isNull();
}
inline bool sameValue(int a, int b, DecodeError&)
{
    return a == b;
}
inline bool sameValue(double a, double b, DecodeError&)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
inline bool sameValue(float a, float b, DecodeError&)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool sameValue(bool a, bool b, DecodeError&)
{
    return a == b;
}
template <IntEnum E>
bool sameValue(E a, E b, DecodeError&)
{
    return a == b;
}
template <Record T>
bool sameValue(const T& a, const T& b, DecodeError& where);

template <class X>
bool sameValue(const QList<X>& a, const QList<X>& b, DecodeError& where)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!sameValue(a[i], b[i], where)) {
            where.prependIndex(i);
            return false;
        }
    }
    if (a.size() != b.size()) {
        where.prependIndex(n); // the first element only one of them has
        return false;
    }
    return true;
}

template <Record T>
bool sameValue(const T& a, const T& b, DecodeError& where)
{
    return std::apply(
        [&](const auto&... f) {
            auto same = [&](const auto& field) {
                if (sameValue(a.*(field.member), b.*(field.member), where))
                    return true;
                where.prependKey(field.name());
                return false;
            };
            return (same(f) && ...);
        },
        T::fields);
}

} // namespace detail

template <Record T>
bool Identical(const T& a, const T& b)
{
    DecodeError where;
    return detail::sameValue(a, b, where);
}

template <Record T>
std::optional<QString> FirstDifference(const T& a, const T& b)
{
    DecodeError where;
    if (detail::sameValue(a, b, where))
        return std::nullopt;
    return where.path;
}

} // namespace Json
