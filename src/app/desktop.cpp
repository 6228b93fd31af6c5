#include "app/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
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
    const QString proposal = QDir::home().filePath(QString::fromUtf8(defaultMovieName));
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Palletizing Movie"),
                                                      proposal, QString::fromUtf8(movieFilters));
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

void QtDesktop::launch(const std::string &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
