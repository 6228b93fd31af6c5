#pragma once

// The host of the running application: modal message boxes over the window, the system beep, the
// log on standard error and the yield hook of the movie export.

#include "platform/host.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <deque>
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
    void yield() override;

    // A modal box must not run inside a paint: its nested event loop repaints the canvas while the
    // painter is active. Messages raised meanwhile wait until the paint has ended.
    class PaintScope
    {
    public:
        explicit PaintScope(QtHost &host);
        ~PaintScope();
        PaintScope(const PaintScope &) = delete;
        PaintScope &operator=(const PaintScope &) = delete;

    private:
        QtHost &host_;
    };

    // While an export runs, the yield hook lets pending events through except user input, so the
    // progress shows but no command can start in the middle of the export.
    class ExportScope
    {
    public:
        explicit ExportScope(QtHost &host);
        ~ExportScope();
        ExportScope(const ExportScope &) = delete;
        ExportScope &operator=(const ExportScope &) = delete;

    private:
        QtHost &host_;
        bool previous_;
    };

    bool painting() const { return paintDepth_ > 0; }
    size_t pendingMessages() const { return pending_.size(); }
    // Shows the messages that waited for a paint to end, in the order they were raised.
    void flushPending();

protected:
    // Shows one modal box; tests replace it.
    virtual void showMessage(const QString &text);

private:
    void scheduleFlush();

    QPointer<QWidget> parent_;
    // Owns the deferred flush: a host that goes away takes its pending flush with it.
    QObject flushContext_;
    int paintDepth_ = 0;
    bool exporting_ = false;
    bool flushScheduled_ = false;
    bool flushing_ = false;
    std::deque<std::string> pending_;
};
