#include "app/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

// Runs the dialog in the folder chosen last with such a dialog in this run (the home folder at
// first) and remembers the folder of the file chosen.
std::optional<std::string> chooseIn(QFileDialog &dialog, QString &folder)
{
    dialog.setDirectory(folder.isEmpty() ? QDir::homePath() : folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    folder = QFileInfo(path).absolutePath();
    return path.toStdString();
}

} // namespace

std::optional<std::string> QtDesktop::chooseReport(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Open Input Data"));
    dialog.setObjectName("OpenReport");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QString::fromUtf8(reportFilters));
    return chooseIn(dialog, reportFolder_);
}

std::optional<std::string> QtDesktop::chooseMovieFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Palletizing Movie"));
    dialog.setObjectName("SaveMovie");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromUtf8(movieFilters));
    // The desktop opens a movie by its suffix: a name typed without one gets ".mov".
    dialog.setDefaultSuffix(QStringLiteral("mov"));
    dialog.selectFile(QString::fromUtf8(defaultMovieName));
    return chooseIn(dialog, movieFolder_);
}

void QtDesktop::launch(const std::string &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
