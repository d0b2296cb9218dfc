#pragma once
// The three shapes of the server's answer envelope.
//
// Every acknowledgement carries `status` (the verdict), `message` (a text for the player) and
// `result` (the payload). Only the exact, case-sensitive word "success" is a success; every other
// word, and a missing status, is a failure.
//
// `statusCode` is decoded and never read; servers send it as a text or as a number, so it takes
// both (a number becomes its decimal text) rather than failing a whole answer over it.
#include "core/constants.h"
#include "core/json/decode.h"

#include <QList>
#include <QString>
#include <QStringView>

// True for the one success word of the envelope.
inline bool IsStatusSuccess(QStringView status)
{
    return status == Constants::PokerAPI::KeyStatusSuccess;
}

// PokerEventResponse<T>: one T as `result`. PokerEventResponse<> (T = void) is the untyped
// answer, whose `result` is text: an object or a list sent there decodes as the empty text, for
// callers that read only `status` and `message`.
template <class T = void>
struct PokerEventResponse {
    QString status;
    T result{};
    QString message;
    QString statusCode;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"status", &PokerEventResponse::status},
        Json::Field{"result", &PokerEventResponse::result},
        Json::Field{"message", &PokerEventResponse::message},
        Json::Field{"statusCode", &PokerEventResponse::statusCode, Json::As::NumberOrText},
    };
};

template <>
struct PokerEventResponse<void> {
    QString status;
    QString result;
    QString message;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"status", &PokerEventResponse::status},
        Json::Field{"result", &PokerEventResponse::result, Json::As::AnyText},
        Json::Field{"message", &PokerEventResponse::message},
    };
};

// A list of T as `result`; an absent result is an empty list.
template <class T>
struct PokerEventListResponse {
    QString status;
    QList<T> result;
    QString message;
    QString statusCode;

    bool isSuccess() const { return IsStatusSuccess(status); }

    static constexpr auto fields = std::tuple{
        Json::Field{"status", &PokerEventListResponse::status},
        Json::Field{"result", &PokerEventListResponse::result},
        Json::Field{"message", &PokerEventListResponse::message},
        Json::Field{"statusCode", &PokerEventListResponse::statusCode, Json::As::NumberOrText},
    };
};
