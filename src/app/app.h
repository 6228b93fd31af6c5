#pragma once

// The application object: the standard colour table when it opens, the Qt host, and the report
// of unhandled exceptions for anything that escapes an event handler.

#include "app/compression_dialog.h"
#include "app/qt_host.h"

#include <QApplication>
#include <memory>

class PalletWindow;

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // Read and written by nothing.
    bool createMovie = false;

    // The application's Open event: fills the standard colour table.
    void Event_Open();

    // Builds the one window and shows it; the host's messages are parented to it.
    PalletWindow &makeWindow();

    bool notify(QObject *receiver, QEvent *event) override;

private:
    QtHost host_;
    QtCompressionDialog compression_;
    std::unique_ptr<PalletWindow> window_;
};
