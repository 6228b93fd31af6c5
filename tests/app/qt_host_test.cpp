#include "app/pallet_window.h"
#include "app/qt_host.h"
#include "app_test_support.h"
#include "platform/gui_context.h"
#include "records/pallet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ShownHost : public QtHost
{
public:
    std::vector<std::string> shown;

protected:
    void showMessage(const QString &text) override { shown.push_back(text.toStdString()); }
};

} // namespace

TEST(QtHost, MessagesRaisedDuringAPaintWaitUntilItEnds)
{
    ensureGuiContext();
    ShownHost host;
    host.msgBox("before");
    {
        QtHost::PaintScope paint(host);
        host.msgBox("one");
        host.msgBox("two");
        QCoreApplication::processEvents(); // still painting: nothing is shown
        EXPECT_EQ(host.shown, std::vector<std::string> {"before"});
    }
    EXPECT_EQ(host.pendingMessages(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(host.shown, (std::vector<std::string> {"before", "one", "two"}));
    EXPECT_EQ(host.pendingMessages(), 0u);
}

TEST(QtHost, YieldLetsEventsThroughOnlyDuringAnExport)
{
    ensureGuiContext();
    ShownHost host;
    int ran = 0;
    QTimer::singleShot(0, [&] { ++ran; });
    host.yield();
    EXPECT_EQ(ran, 0);
    {
        QtHost::ExportScope exporting(host);
        host.yield();
    }
    EXPECT_EQ(ran, 1);
}

TEST(QtHost, CanvasPaintFailureIsShownAfterThePaint)
{
    ShownHost host;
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

    QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
    window.PalletDrawing()->render(&image);
    EXPECT_TRUE(host.shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.shown, std::vector<std::string> {"Drafting.drawNewPallet"});
}

TEST(QtHost, HostThatGoesAwayTakesItsDeferredMessagesWithIt)
{
    ensureGuiContext();
    {
        ShownHost host;
        QtHost::PaintScope paint(host);
        host.msgBox("never shown");
    }
    QCoreApplication::processEvents(); // the flush it had asked for must not run on a dead host
    SUCCEED();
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
    }
}
