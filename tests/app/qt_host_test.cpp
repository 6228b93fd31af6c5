#include "app/pallet_window.h"
#include "app/qt_host.h"
#include "app_test_support.h"
#include "platform/gui_context.h"
#include "records/pallet.h"
#include "work_hooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const std::string fixtures = PALLET_FIXTURES;

class ShownHost : public QtHost
{
public:
    std::vector<std::string> shown;

    void showMessage(const QString &text) override { shown.push_back(text.toStdString()); }
};

} // namespace

TEST(QtHost, ANumberAndItsUnitStayOnOneLine)
{
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(QtHost::shownText("The report is too large to draw.\nIt needs more than 1 GiB of "
                                "memory."),
              "The report is too large to draw.\nIt needs more than 1" + nbsp + "GiB of memory.");
    EXPECT_EQ(QtHost::shownText("It holds 12,000 boxes where the viewer reads 10,000."),
              "It holds 12,000" + nbsp + "boxes where the viewer reads 10,000.");
    // As a message shows it.
    ShownHost host;
    host.msgBox("It took more than 30 seconds.");
    EXPECT_EQ(
        host.shown,
        std::vector<std::string> {("It took more than 30" + nbsp + "seconds.").toStdString()});
    // Elsewhere, spaces stay spaces.
    EXPECT_EQ(QtHost::shownText("Could not write the movie file.\n42 % done 7"),
              "Could not write the movie file.\n42 % done 7");
}

TEST(QtHost, AFailedDrawingIsShownOnTheWindowsThreadWhileTheWorkWaits)
{
    struct ThreadHost : ShownHost
    {
        std::vector<bool> onWindowThread;
        void showMessage(const QString &text) override
        {
            onWindowThread.push_back(QThread::currentThread() == qApp->thread());
            ShownHost::showMessage(text);
        }
    } host;
    ScopedHost scope(&host);
    FakeDesktop desktop;
    PalletWindow window(&desktop);
    host.setParentWidget(&window);
    auto pallet = makeRef<Pallet>();
    pallet->palletlength = 1200;
    pallet->palletwidth = 800;
    pallet->palletheight = 144;
    pallet->caixa.push_back(nullptr); // the composition fails on the Nil box
    window.finalPallet = pallet;

    // A new size draws the pallet again, on the worker.
    window.show();
    window.resize(700, 500);
    ASSERT_TRUE(workEnds(window));
    EXPECT_EQ(host.shown, std::vector<std::string> {"Drafting.drawNewPallet"});
    EXPECT_EQ(host.onWindowThread, std::vector<bool> {true});
}

TEST(QtHost, MessageTakesTheKeyboardAndClosesWithReturnEscapeOrSpace)
{
    ensureGuiContext();
    QWidget window;
    window.show();
    // A window of ours that holds the keyboard when the message comes, as an export's progress.
    QDialog progress(&window);
    QtHost host;
    host.setParentWidget(&window);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        progress.show();
        progress.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &progress);
        bool closedByKey = false;
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            QCoreApplication::processEvents(); // window system events: activation
            // The key goes where the keyboard is, as a real key would.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                          : QApplication::activeWindow();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            if (target) {
                QCoreApplication::sendEvent(target, &press);
                QCoreApplication::sendEvent(target, &release);
            }
            closedByKey = !box->isVisible();
            if (!closedByKey)
                box->close(); // ends the test instead of waiting for a key that never comes
        });
        host.msgBox("Could not create EditableMovie. Please report this error.");
        EXPECT_TRUE(closedByKey);
        // A box that was answered is gone.
        EXPECT_TRUE(window.findChildren<QMessageBox *>().isEmpty());
    }
}

TEST(QtHost, AWindowDeletedInsideItsMessageTakesTheBoxAlongOnce)
{
    // The box runs an event loop of its own, in which its window may go and delete its children,
    // the box among them: nothing may free the box again, and the message returns unanswered.
    Deadline deadline(workDeadlineSeconds, "deleting the window inside its message box");
    QtHost host;
    ScopedHost scope(&host);
    FakeDesktop desktop;
    auto *window = new PalletWindow(&desktop);
    // As the application parents its messages.
    host.setParentWidget(window);
    window->show();
    QString shown;
    QPointer<QWidget> box;
    WhenModal deleteWindow([&](QWidget &modal) {
        if (auto *message = qobject_cast<QMessageBox *>(&modal))
            shown = message->text();
        box = &modal;
        delete window;
        window = nullptr;
    });
    // The worker reads the report and asks the window's thread to show what it says.
    desktop.reports.push_back(fixtures + "/movie/not_a_report.txt");
    window->_FileOpen_Action();
    // Seen only once the box's event loop has returned.
    ASSERT_TRUE(eventsUntil([&window] { return window == nullptr; }));
    EXPECT_EQ(shown, "Invalid input data file. Please try another one.");
    EXPECT_TRUE(box.isNull()) << "the box outlived its window";
}
