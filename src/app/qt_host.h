#pragma once

// The host of the running application: modal message boxes over the window, the system beep and
// the log on standard error. The work that could take long runs off the window's thread and sends
// its messages here (see window_worker.h), so nothing here ever runs inside a paint.

#include "platform/host.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

class QtHost : public Host
{
public:
    QtHost() = default;

    // The window that message boxes are parented to (may be null).
    void setParentWidget(QWidget *parent) { parent_ = parent; }

    void msgBox(const std::string &text) override;
    void beep() override;
    void systemLog(const std::string &text) override;
    void yield() override { }

    // The text as a message box shows it: a number and the word after it ("1 GiB", "30 seconds")
    // stay on one line.
    static QString shownText(const std::string &text);

protected:
    // Shows one modal box; tests replace it.
    virtual void showMessage(const QString &text);

private:
    QPointer<QWidget> parent_;
};
