#include "app/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

std::optional<std::string> QtDesktop::chooseReport(QWidget *parent)
{
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Open Input Data"),
                                                      QString(), QString::fromUtf8(reportFilters));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> QtDesktop::chooseMovieFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Palletizing Movie"));
    dialog.setObjectName("SaveMovie");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromUtf8(movieFilters));
    // The desktop opens a movie by its suffix: a name typed without one gets ".mov".
    dialog.setDefaultSuffix(QStringLiteral("mov"));
    dialog.setDirectory(movieFolder_.isEmpty() ? QDir::homePath() : movieFolder_);
    dialog.selectFile(QString::fromUtf8(defaultMovieName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    movieFolder_ = QFileInfo(path).absolutePath();
    return path.toStdString();
}

void QtDesktop::launch(const std::string &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
