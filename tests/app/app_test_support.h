#pragma once

// A stand-in for the desktop: answers the dialogs from queues and records launches. And a hand on
// the modal windows as they come up.

#include "app/desktop.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FakeDesktop : public Desktop
{
public:
    std::deque<std::optional<std::string>> reports;
    std::deque<std::optional<std::string>> movieFiles;
    std::vector<std::string> launched;
    int reportDialogs = 0;
    int movieDialogs = 0;
    std::function<void()> onReportDialog; // runs inside the open dialog

    std::optional<std::string> chooseReport(QWidget *) override
    {
        ++reportDialogs;
        if (onReportDialog)
            onReportDialog();
        return take(reports);
    }
    std::optional<std::string> chooseMovieFile(QWidget *) override
    {
        ++movieDialogs;
        return take(movieFiles);
    }
    void launch(const std::string &path) override { launched.push_back(path); }

private:
    static std::optional<std::string> take(std::deque<std::optional<std::string>> &q)
    {
        if (q.empty())
            return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

// Runs `act` once on each modal window (a message box, a dialog) as it becomes the active one,
// inside that window's own event loop, while it lives: there a test answers it as a user would, or
// deletes the window it belongs to.
class WhenModal
{
public:
    explicit WhenModal(std::function<void(QWidget &)> act)
    {
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, act = std::move(act)] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == seen_)
                return;
            seen_ = modal;
            act(*modal);
        });
        poll_.start(1);
    }

private:
    QTimer poll_;
    QPointer<QWidget> seen_;
};
