/*
 * Sets the process-wide host and compression dialog when built and clears them when destroyed,
 * after the window is gone. makeWindow parents both to the one window. notify turns an exception
 * escaping any event handler into a report and returns false.
 */
#include "app/app.h"

#include "app/pallet_window.h"
#include "app/unhandled.h"
#include "input/colour_table.h"
#include "platform/host.h"
#include "platform/movie.h"

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Pallet Drawing"));
    setQuitOnLastWindowClosed(true);
    setHost(&host_);
    setCompressionDialog(&compression_);
}

App::~App()
{
    // The window goes first, so anything it does while being destroyed still finds the host and
    // dialog set.
    window_.reset();
    setCompressionDialog(nullptr);
    setHost(nullptr);
}

void App::Event_Open()
{
    Globals::setStandardColours();
}

PalletWindow &App::makeWindow()
{
    window_ = std::make_unique<PalletWindow>();
    host_.setParentWidget(window_.get());
    compression_.setParentWidget(window_.get());
    window_->show();
    return *window_;
}

bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUnhandledException(std::current_exception());
        return false;
    }
}
