#pragma once
// HomePanel: the server address screen of the Custom server choice. Its one field starts with
// the stored "CUSTOM_URL"; submitting stores the text and hands over to the main screens
// (addressChosen), which start the shell (save file, connection, login screen).
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "shell/screen.h"

class Preferences;

class HomePanel : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the app")
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    HomePanel(Scheduler& scheduler, Preferences& preferences, QObject* parent = nullptr);

    QString address() const { return address_; }
    void setAddress(const QString& text);
    QString error() const { return error_; }

    // Stores the address and starts the main screens. An address the connection could not use
    // (not http or https, or without a host) is not stored; the field's line says why.
    Q_INVOKABLE void OnSubmitButtonTap();

    static bool IsUsableAddress(const QString& text);

signals:
    void changed();
    // A usable address was stored: the main screens start.
    void addressChosen();

protected:
    void OnShown() override;

private:
    Preferences& preferences_;
    QString address_;
    QString error_;
};
