#pragma once
// The purchase-history tab of the account panel: the chip credits and debits, asked of the
// server each time the tab is shown and dropped when it is hidden.
#include "shell/row_model.h"
#include "shell/screen.h"

#include <QColor>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

struct purchaseHistoryData;
class UIManager;

// One movement.
class PurchaseHistoryRowObject : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString txtDate READ txtDate CONSTANT)
    Q_PROPERTY(QString txtAmount READ txtAmount CONSTANT)
    // Pure green for chips received, pure red otherwise, fully opaque.
    Q_PROPERTY(QColor amountColor READ amountColor CONSTANT)
    Q_PROPERTY(QString txtFromTo READ txtFromTo CONSTANT)
    // The other party is shown only to a cash player.
    Q_PROPERTY(bool fromToVisible READ fromToVisible CONSTANT)

public:
    PurchaseHistoryRowObject(const purchaseHistoryData& entry, bool cashPlayer, const QTimeZone& zone);

    QString txtDate() const { return txtDate_; }
    QString txtAmount() const { return txtAmount_; }
    QColor amountColor() const { return amountColor_; }
    QString txtFromTo() const { return txtFromTo_; }
    bool fromToVisible() const { return fromToVisible_; }

private:
    QString txtDate_, txtAmount_, txtFromTo_;
    QColor amountColor_;
    bool fromToVisible_ = false;
};

class PurchaseHistoryPanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(bool fromToHeadingVisible READ fromToHeadingVisible NOTIFY headingChanged)
    Q_PROPERTY(RowObjectModel* history READ history CONSTANT)

public:
    // A movement's `date` written as "yyyy-MM-dd HH:mm AM" (24-hour clock, then the half of the
    // day) in `zone`. Read forms: ISO 8601 with or without a zone, milliseconds or the "T"
    // (a time without a zone is taken as `zone`'s), and the RFC 2822 form. A text that reads as
    // none of them is shown as it came; an empty one as "---".
    static QString FormatDate(const QString& date, const QTimeZone& zone);

    explicit PurchaseHistoryPanel(UIManager& ui, QObject* parent = nullptr);

    bool fromToHeadingVisible() const { return headingVisible_; }
    RowObjectModel* history() { return &rows_; }
    const RowList<PurchaseHistoryRowObject>& rows() const { return rows_; }

signals:
    void headingChanged();

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void OnPurchaseHistoryDone(const QJsonArray& args, quint64 showing);

    UIManager& ui_;
    bool headingVisible_ = false;
    RowList<PurchaseHistoryRowObject> rows_;
    // Each showing and each hiding moves it on: the answer of an earlier showing is dropped, so
    // a panel shown twice in quick succession holds one set of rows, not two.
    quint64 showing_ = 0;
};
