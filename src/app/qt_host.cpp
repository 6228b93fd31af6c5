#include "app/qt_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

void QtHost::msgBox(const std::string &text)
{
    if (painting() || flushing_) {
        pending_.push_back(text);
        scheduleFlush();
        return;
    }
    showMessage(QString::fromStdString(text));
}

void QtHost::beep()
{
    QApplication::beep();
}

void QtHost::systemLog(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void QtHost::yield()
{
    if (exporting_ && !painting())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtHost::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent_.data());
    box.setWindowModality(parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // The box takes the keyboard even when another window of ours has it (the progress of an
    // export): keys sent to a window that the box blocks would be lost, and Return, Escape or
    // Space could not close it.
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
}

void QtHost::scheduleFlush()
{
    if (flushScheduled_ || flushing_)
        return;
    flushScheduled_ = true;
    QTimer::singleShot(0, &flushContext_, [this] { flushPending(); });
}

void QtHost::flushPending()
{
    flushScheduled_ = false;
    if (painting()) {
        scheduleFlush();
        return;
    }
    flushing_ = true;
    while (!pending_.empty()) {
        std::string text = std::move(pending_.front());
        pending_.pop_front();
        showMessage(QString::fromStdString(text));
    }
    flushing_ = false;
}

QtHost::PaintScope::PaintScope(QtHost &host)
    : host_(host)
{
    ++host_.paintDepth_;
}

QtHost::PaintScope::~PaintScope()
{
    --host_.paintDepth_;
}

QtHost::ExportScope::ExportScope(QtHost &host)
    : host_(host)
    , previous_(host.exporting_)
{
    host_.exporting_ = true;
}

QtHost::ExportScope::~ExportScope()
{
    host_.exporting_ = previous_;
}
