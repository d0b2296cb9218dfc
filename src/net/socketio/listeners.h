#pragma once
// The listener registry of a Socket and of the Manager: listeners per event name, called in
// registration order, removable by the id that registering returned. Listeners get the event's
// arguments as Json::Args: their frame text, and the QJsonArray built from it on demand (a listener
// written for `const QJsonArray&` is taken as it is).
#include "core/json/args.h"

#include <QJsonArray>
#include <QString>

#include <functional>
#include <vector>

namespace sio {

class Listeners {
public:
    using Listener = std::function<void(const Json::Args& args)>;
    using Id = quint64;

    Id Add(const QString& event, Listener listener)
    {
        const Id id = nextId_++;
        entries_.push_back(Entry{id, event, std::move(listener)});
        return id;
    }
    bool Remove(Id id)
    {
        return std::erase_if(entries_, [&](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveEvent(const QString& event)
    {
        std::erase_if(entries_, [&](const Entry& e) { return e.event == event; });
    }
    void Clear() { entries_.clear(); }
    int Count(const QString& event) const
    {
        int n = 0;
        for (const Entry& e : entries_)
            n += e.event == event ? 1 : 0;
        return n;
    }

    // Calls the listeners of `event` registered now, in order. Listeners may add or remove
    // listeners or destroy the owner of this registry: each is called from a copy, one removed
    // meanwhile is skipped, and the walk stops as soon as `alive()` is false (checked before
    // this object is touched again).
    template <class Alive>
    void Dispatch(const QString& event, const Json::Args& args, Alive alive)
    {
        std::vector<Id> ids;
        for (const Entry& e : entries_)
            if (e.event == event)
                ids.push_back(e.id);
        for (Id id : ids) {
            Listener listener;
            for (const Entry& e : entries_) {
                if (e.id == id) {
                    listener = e.listener;
                    break;
                }
            }
            if (!listener)
                continue;
            listener(args);
            if (!alive())
                return;
        }
    }

private:
    struct Entry {
        Id id;
        QString event;
        Listener listener;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

} // namespace sio
