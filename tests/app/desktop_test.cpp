#include "app/desktop.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct SaveDialogSeen
{
    QString folder;
    QString proposed;
};

// Types `name` into the save dialog once it is shown and accepts it; notes what it offered.
void answerSaveDialog(const QString &name, SaveDialogSeen &seen)
{
    QTimer::singleShot(0, [name, &seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog || dialog->objectName() != "SaveMovie" || !dialog->isVisible())
                continue;
            seen.folder = dialog->directory().absolutePath();
            auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!edit) {
                dialog->reject();
                return;
            }
            seen.proposed = edit->text();
            edit->setText(name);
            QMetaObject::invokeMethod(dialog, "accept"); // as the Save button does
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
    const std::vector<Case> cases = {
        {base + "/film", "film.mov", QDir::homePath()},
        {"again.mov", "again.mov", base},
        {"clip.avi", "clip.avi", base}, // a suffix of its own is kept
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        SaveDialogSeen seen;
        answerSaveDialog(c.typed, seen);
        const std::optional<std::string> path = desktop.chooseMovieFile(nullptr);
        EXPECT_EQ(seen.proposed, "Untitled.mov");
        EXPECT_EQ(seen.folder, QDir(c.startedIn).absolutePath());
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(std::filesystem::path(*path), folder / c.chosen);
    }
    std::filesystem::remove_all(folder);
}
