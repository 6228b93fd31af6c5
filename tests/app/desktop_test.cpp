/*
 * Tests the Qt desktop's file dialogs by answering each one from a zero-delay timer that runs
 * inside the dialog's own event loop. The helper finds the dialog by object name, notes the folder
 * it opened in and the name it proposed, then types a name and accepts it. The cases run in order
 * against one QtDesktop, so each case's starting folder is the one the case before it chose.
 */
#include "app/desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Filled in by the timer's callback; both fields stay empty if no matching visible dialog is
// found.
struct DialogSeen
{
    QString folder;
    QString proposed;
};

// Types `name` into the file dialog of that object name once it is shown and accepts it, as its
// Save or Open button does; notes what it offered.
void answerDialog(const char *objectName, const QString &name, DialogSeen &seen)
{
    // A zero-delay shot fires only once the choose call has shown its modal dialog and entered its
    // loop, so the callback sees the open dialog; `seen` is captured by reference and outlives it
    // because the choose call blocks.
    QTimer::singleShot(0, [objectName, name, &seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || dialog->objectName() != objectName || !dialog->isVisible())
                continue;
            seen.folder = dialog->directory().absolutePath();
            auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
            // Without the name field nothing can be typed, so rejecting makes the choose call
            // return no path and the test's ASSERT fails instead of hanging.
            if (!edit) {
                dialog->reject();
                return;
            }
            seen.proposed = edit->text();
            edit->setText(name);
            QMetaObject::invokeMethod(dialog, "accept");
            // A name the dialog does not take leaves it open: give up rather than wait.
            QTimer::singleShot(0, dialog, [dialog] {
                if (dialog->isVisible())
                    dialog->reject();
            });
            return;
        }
    });
}

} // namespace

TEST(QtDesktop, SaveDialogAddsTheSuffixAndStartsInTheFolderUsedLast)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pallet-desktop-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const QString base = QString::fromStdString(folder.string());
    QtDesktop desktop;
    struct Case
    {
        QString typed;
        std::string chosen;
        QString startedIn;
    };
    // The first case starts in the home folder because nothing has been chosen yet; "again.mov"
    // has no folder, so it resolves against base, giving base/again.mov.
    const std::vector<Case> cases = {
        {base + "/film", "film.mov", QDir::homePath()},
        {"again.mov", "again.mov", base},
        {"clip.avi", "clip.avi", base}, // a suffix of its own is kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogSeen seen;
        answerDialog("SaveMovie", c.typed, seen);
        const std::optional<std::string> path = desktop.chooseMovieFile(nullptr);
        EXPECT_EQ(seen.proposed, "Untitled.mov");
        EXPECT_EQ(seen.folder.toStdString(), QDir(c.startedIn).absolutePath().toStdString());
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(std::filesystem::path(*path), folder / c.chosen);
    }
    std::filesystem::remove_all(folder);
}

TEST(QtDesktop, OpenDialogStartsInTheFolderOfTheReportOpenedLast)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pallet-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sub");
    for (const char *name : {"a.xml", "sub/b.xml"})
        std::ofstream(folder / name) << "<pallet/>";
    const QString base = QString::fromStdString(folder.string());
    QtDesktop desktop;
    struct Case
    {
        QString typed;
        std::filesystem::path chosen;
        QString startedIn;
    };
    // The third case types only "b.xml"; the second left the dialog in base/sub, so it resolves to
    // folder/sub/b.xml.
    const std::vector<Case> cases = {
        {base + "/a.xml", folder / "a.xml", QDir::homePath()},
        {base + "/sub/b.xml", folder / "sub/b.xml", base},
        {"b.xml", folder / "sub/b.xml", base + "/sub"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        DialogSeen seen;
        answerDialog("OpenReport", c.typed, seen);
        const std::optional<std::string> path = desktop.chooseReport(nullptr);
        EXPECT_EQ(seen.folder.toStdString(), QDir(c.startedIn).absolutePath().toStdString());
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(std::filesystem::path(*path), c.chosen);
    }
    // The movie dialog keeps its own folder.
    DialogSeen seen;
    // The report dialogs ended in base/sub, yet the movie dialog still starts at home.
    answerDialog("SaveMovie", base + "/film.mov", seen);
    desktop.chooseMovieFile(nullptr);
    EXPECT_EQ(seen.folder.toStdString(), QDir::homePath().toStdString());
    std::filesystem::remove_all(folder);
}
