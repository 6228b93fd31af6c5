#pragma once

// What the window asks of the desktop: the open and save dialogs and opening a file with the
// application the desktop assigns to it. Tests put a stand-in in its place.

#include <QString>
#include <optional>
#include <string>

class QWidget;

class Desktop
{
public:
    virtual ~Desktop() = default;
    // The report file the user picks; nothing when the dialog is cancelled.
    virtual std::optional<std::string> chooseReport(QWidget *parent) = 0;
    // Where the movie goes ("Untitled.mov" proposed); nothing when the dialog is cancelled.
    virtual std::optional<std::string> chooseMovieFile(QWidget *parent) = 0;
    // Opens the file with the desktop's application for it.
    virtual void launch(const std::string &path) = 0;
};

// The file dialogs of Qt and QDesktopServices. Each dialog starts in the folder of the file chosen
// last with it in this run (the home folder at first).
class QtDesktop : public Desktop
{
public:
    std::optional<std::string> chooseReport(QWidget *parent) override;
    std::optional<std::string> chooseMovieFile(QWidget *parent) override;
    void launch(const std::string &path) override;

private:
    QString reportFolder_;
    QString movieFolder_;
};

// The filters of the open dialog: XML and plain-text reports first.
inline constexpr const char *reportFilters = "Reports (*.xml *.txt);;All files (*)";
inline constexpr const char *movieFilters = "Movie (*.mov)";
inline constexpr const char *defaultMovieName = "Untitled.mov";
