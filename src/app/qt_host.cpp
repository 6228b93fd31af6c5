#include "app/qt_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cstdio>

void QtHost::msgBox(const std::string &text)
{
    showMessage(shownText(text));
}

void QtHost::beep()
{
    QApplication::beep();
}

void QtHost::systemLog(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

QString QtHost::shownText(const std::string &text)
{
    // A no-break space between a digit and the word that follows it.
    static const QRegularExpression numberAndUnit(QStringLiteral("(\\d) (?=\\p{L})"));
    return QString::fromStdString(text).replace(numberAndUnit, QStringLiteral("\\1\u00A0"));
}

void QtHost::showMessage(const QString &text)
{
    // On the heap: the window may go inside exec() and delete the box with its other children.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        parent_.data());
    const auto deleteBox = qScopeGuard([&box] { delete box.data(); });
    box->setWindowModality(parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    // The box takes the keyboard even when another window of ours has it (the progress of an
    // export): keys sent to a window that the box blocks would be lost, and Return, Escape or
    // Space could not close it.
    box->show();
    box->raise();
    box->activateWindow();
    box->exec();
}
