#pragma once
// NotifyLog: spies on every property notify signal of an object and tells which fired since it
// was last read, so a test states exactly which of a view's properties a step changed.
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm::test {

class NotifyLog {
public:
    // `prefix` names the object in the log ("card0:"), for logs merged from several objects.
    explicit NotifyLog(QObject& object, const QString& prefix = {}) : prefix_(prefix)
    {
        const QMetaObject* meta = object.metaObject();
        QList<int> seen;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaMethod signal = meta->property(i).notifySignal();
            if (!signal.isValid() || seen.contains(signal.methodIndex()))
                continue;
            seen << signal.methodIndex();
            spies_.push_back(std::make_unique<QSignalSpy>(&object, signal));
            names_ << QString::fromLatin1(signal.name());
        }
    }

    // The signals fired since the last call, sorted: "name" when once, "name x3" when more often.
    QStringList Take()
    {
        QStringList fired;
        for (size_t i = 0; i < spies_.size(); ++i) {
            const qsizetype n = spies_[i]->count();
            if (n == 1)
                fired << prefix_ + names_[qsizetype(i)];
            else if (n > 1)
                fired << prefix_ + names_[qsizetype(i)] + QStringLiteral(" x%1").arg(n);
            spies_[i]->clear();
        }
        fired.sort();
        return fired;
    }

private:
    QString prefix_;
    QStringList names_;
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

} // namespace qm::test
