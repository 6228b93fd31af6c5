#pragma once

// A stand-in for the desktop: answers the dialogs from queues and records launches.

#include "app/desktop.h"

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
