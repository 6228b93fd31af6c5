#include "app/menu_bar.h"
#include "app/pallet_window.h"
#include "app/unhandled.h"
#include "app_test_support.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/picture.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"
#include "work_hooks.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const std::string fixtures = PALLET_FIXTURES;

struct Row
{
    std::string path, name, text, shortcut;
    bool separator, enabled, submenu;
    bool operator==(const Row &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Row &r)
{
    return os << r.path << " " << r.name << " '" << r.text << "' '" << r.shortcut
              << "' sep=" << r.separator << " en=" << r.enabled << " sub=" << r.submenu;
}

void walk(const QList<QAction *> &actions, const std::string &prefix, std::vector<Row> &rows)
{
    int n = 0;
    for (QAction *a : actions) {
        const std::string path = prefix + std::to_string(++n);
        rows.push_back({path, a->objectName().toStdString(), a->text().toStdString(),
                        a->shortcut().toString().toStdString(), a->isSeparator(), a->isEnabled(),
                        a->menu() != nullptr});
        if (a->menu())
            walk(a->menu()->actions(), path + ".", rows);
    }
}

const std::string sixBoxes = fixtures + "/movie/six_boxes.xml";

QImage render(PalletWindow &window)
{
    QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    window.PalletDrawing()->render(&image);
    return image;
}

// Only the canvas's background.
bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

struct Window : ::testing::Test
{
    RecordingHost host;
    ScopedHost scope {&host};
    FakeDesktop desktop;
    PalletWindow window {&desktop};

    // Opens the report and waits until it is drawn.
    void open(const std::string &report)
    {
        desktop.reports.push_back(report);
        window._FileOpen_Action();
        window.waitForWork();
    }

    // The report drawn straight into an image of the canvas's background, as the canvas painted
    // it itself before it kept pictures.
    QImage directPaint(int width, int height)
    {
        RecordingHost quiet;
        ScopedHost scope(&quiet);
        Ref<Pallet> pallet = Globals::readPallet(FolderItem(sixBoxes), 0);
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(
            window.PalletDrawing()->palette().color(window.PalletDrawing()->backgroundRole()));
        {
            QPainter painter(&image);
            Graphics g(painter, width, height);
            Drafting::drawNewPallet(g, pallet, pallet->boxperheight, 0);
        }
        return image;
    }
};

} // namespace

TEST_F(Window, MenuTreeHasEveryItemWithItsTextShortcutAndState)
{
    std::vector<Row> rows;
    walk(window.menuBar1()->actions(), "", rows);
    const std::vector<Row> expected = {
        {"1", "FileMenu", "&File", "", false, true, true},
        {"1.1", "FileOpen", "Open Input Data", "Ctrl+O", false, true, false},
        {"1.2", "UntitledSeparator", "", "", true, true, false},
        {"1.3", "FileExport", "Export...", "", false, true, true},
        {"1.3.1", "ExportPalletMovie", "Palletizing Movie", "Ctrl+M", false, false, false},
        {"1.4", "UntitledSeparator0", "", "", true, true, false},
        {"1.5", "FileQuit", "&Quit", "Ctrl+Q", false, true, false},
        {"2", "EditMenu", "&Edit", "", false, true, true},
        {"2.1", "EditUndo", "&Undo", "Ctrl+Z", false, false, false},
        {"2.2", "UntitledMenu1", "", "", true, true, false},
        {"2.3", "EditCut", "Cu&t", "Ctrl+X", false, false, false},
        {"2.4", "EditCopy", "&Copy", "Ctrl+C", false, false, false},
        {"2.5", "EditPaste", "&Paste", "Ctrl+V", false, false, false},
        {"2.6", "EditClear", "&Delete", "", false, false, false},
        {"2.7", "UntitledMenu0", "", "", true, true, false},
        {"2.8", "EditSelectAll", "Select &All", "Ctrl+A", false, false, false},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(window.FileQuit()->menuRole(), QAction::QuitRole);
    // The accessors find the items by name.
    EXPECT_EQ(window.ExportPalletMovie()->text(), "Palletizing Movie");
    EXPECT_EQ(window.EditSelectAll()->objectName(), "EditSelectAll");
}

TEST_F(Window, StartsAsA600By400CanvasThatCanShrinkTo64)
{
    window.show();
    EXPECT_EQ(window.windowTitle(), "Pallet Drawing");
    EXPECT_EQ(window.PalletDrawing()->objectName(), "PalletDrawing");
    EXPECT_EQ(window.centralWidget(), window.PalletDrawing());
    EXPECT_EQ(window.PalletDrawing()->size(), QSize(600, 400));
    EXPECT_EQ(window.PalletDrawing()->minimumSize(), QSize(64, 64));
    window.resize(900, 700);
    EXPECT_GT(window.PalletDrawing()->width(), 600); // the canvas keeps filling the window
    EXPECT_TRUE(window.finalPallet.isNil());
    // Before any report a paint draws nothing and says nothing.
    QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
    window.PalletDrawing()->render(&image);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Window, CancelledOpenKeepsThePallet)
{
    auto pallet = makeRef<Pallet>();
    window.finalPallet = pallet;
    desktop.reports.push_back(std::nullopt);
    EXPECT_TRUE(window._FileOpen_Action());
    EXPECT_EQ(window.finalPallet, pallet);
    EXPECT_EQ(window.PalletDrawing()->refreshRequests, 0);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Window, OpeningAReportSetsThePalletAndDrawsItsPicture)
{
    Globals::setStandardColours();
    desktop.reports.push_back(sixBoxes);
    EXPECT_TRUE(window._FileOpen_Action());
    // The open returns at once; the report is read and drawn on the worker.
    window.waitForWork();
    ASSERT_FALSE(window.finalPallet.isNil());
    EXPECT_EQ(window.finalPallet->caixa.size(), 6u);
    EXPECT_GE(window.PalletDrawing()->refreshRequests, 1);
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(window.pictureSharp());

    // The canvas then shows the picture, without a message.
    const QImage image = render(window);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_NE(image.pixel(300, 200), image.pixel(599, 399));
    EXPECT_EQ(window.workText(), "");
}

TEST_F(Window, RefusedReportClearsThePalletRepaintsAndIsToldOnce)
{
    window.finalPallet = makeRef<Pallet>();
    const std::string refused = fixtures + "/movie/not_a_report.txt";
    desktop.reports.push_back(refused);
    EXPECT_TRUE(window._FileOpen_Action());
    window.waitForWork();
    EXPECT_TRUE(window.finalPallet.isNil());
    EXPECT_GE(window.PalletDrawing()->refreshRequests, 1);
    EXPECT_EQ(host.messages(),
              std::vector<std::string> {"Invalid input data file. Please try another one."});
    EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
    EXPECT_TRUE(blank(render(window)));
}

TEST_F(Window, OpeningAReportShowsOneMessageForItsReadAndFirstDrawing)
{
    // The case fails to draw its packages when it is read, and each placed copy that builds its
    // own views fails again when the pallet is first drawn. A message box repaints the canvas
    // while it is open: that paint draws nothing and says nothing.
    struct RepaintingHost : RecordingHost
    {
        void msgBox(const std::string &text) override
        {
            RecordingHost::msgBox(text);
            if (canvas) {
                QImage image(canvas->size(), QImage::Format_ARGB32);
                canvas->render(&image);
            }
        }
        QWidget *canvas = nullptr;
    } repainting;
    ScopedHost scoped(&repainting);
    repainting.canvas = window.PalletDrawing();
    Globals::setStandardColours();
    const std::string failed = "Error in adding package drawings.";
    const std::string report = fixtures + "/reports/failing_box_placed.xml";
    auto open = [&] {
        desktop.reports.push_back(report);
        EXPECT_TRUE(window._FileOpen_Action());
        window.waitForWork();
        ASSERT_FALSE(window.finalPallet.isNil());
        render(window);
    };
    open();
    EXPECT_EQ(repainting.messages(), std::vector<std::string> {failed});
    EXPECT_EQ(repainting.logLines(), std::vector<std::string> {failed});

    // The next open has a message of its own; later paints and drawings of the same pallet show
    // none.
    open();
    EXPECT_EQ(repainting.messages(), (std::vector<std::string> {failed, failed}));
    render(window);
    window.resize(700, 500);
    window.waitForWork();
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_EQ(repainting.messages().size(), 2u);
    // After the open, a message is shown as usual.
    MsgBox("later");
    EXPECT_EQ(repainting.messages().back(), "later");
}

TEST_F(Window, ADrawingIsThePictureAPaintOfThatSizeWouldBeAndAResizeScalesItUntilItIsDrawnAgain)
{
    Globals::setStandardColours();
    window.show();
    open(sixBoxes);
    EXPECT_EQ(render(window), directPaint(600, 400));

    // The new size shows the picture scaled at once, while the worker draws it again.
    {
        HoldAtStep hold(1);
        window.resize(500, 300 + window.menuBar()->height());
        ASSERT_TRUE(hold.waitUntilHeld());
        EXPECT_EQ(window.PalletDrawing()->size(), QSize(500, 300));
        EXPECT_FALSE(window.pictureSharp());
        const QImage scaled = render(window);
        EXPECT_FALSE(blank(scaled));
        EXPECT_NE(scaled, directPaint(500, 300));
        hold.release();
        window.waitForWork();
    }
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_EQ(render(window), directPaint(500, 300));

    // A newer size takes the place of an older one's drawing.
    {
        HoldAtStep hold(1);
        window.resize(640, 480 + window.menuBar()->height());
        ASSERT_TRUE(hold.waitUntilHeld());
        window.resize(700, 420 + window.menuBar()->height());
        window.waitForWork();
        EXPECT_TRUE(hold.stoppedWhileHeld());
    }
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_EQ(render(window), directPaint(700, 420));
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Window, TheWindowAnswersWhileItsWorkIsHeldAtAnyStepAndEscapeOrCancelStopsIt)
{
    Globals::setStandardColours();
    window.show();
    // The steps of the read alone, and of a whole open: the first drawing follows the read.
    int readSteps = 0, openSteps = 0;
    {
        StepCount count;
        RecordingHost quiet;
        ScopedHost scope(&quiet);
        WorkLimits::Meter meter;
        ASSERT_FALSE(Globals::readPallet(FolderItem(sixBoxes), 0).isNil());
        readSteps = count.steps();
    }
    {
        StepCount count;
        open(sixBoxes);
        openSteps = count.steps();
    }
    ASSERT_GT(openSteps, readSteps + 1);

    // How the user stops the work: Escape on the window, or the Cancel button on the canvas.
    const std::vector<std::pair<const char *, std::function<void()>>> stops = {
        {"Escape",
         [&] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&window, &escape);
         }},
        {"Cancel",
         [&] {
             auto *cancel = window.PalletDrawing()->findChild<QPushButton *>("CancelWork");
             ASSERT_NE(cancel, nullptr);
             EXPECT_TRUE(cancel->isVisible());
             cancel->click();
         }},
    };
    // Meanwhile the window answers: a timer of the window's thread ticks, the canvas repaints
    // (copying what it has), a resize takes effect and the menus work.
    auto answers = [&](const char *saying) {
        EXPECT_GT(ticksWithin(400), 3);
        EXPECT_TRUE(window.working());
        EXPECT_TRUE(window.workText().startsWith(saying)) << window.workText().toStdString();
        EXPECT_EQ(window.PalletDrawing()->cursor().shape(), Qt::BusyCursor);
        render(window);
        EXPECT_TRUE(window.FileOpen()->isEnabled());
    };

    for (const auto &[how, stop] : stops) {
        SCOPED_TRACE(how);
        // Held in its read, then in its first drawing: the open leaves what a failed open leaves,
        // without a word.
        for (int k : {1, readSteps + 1}) {
            SCOPED_TRACE(k);
            HoldAtStep hold(k);
            desktop.reports.push_back(sixBoxes);
            window._FileOpen_Action();
            ASSERT_TRUE(hold.waitUntilHeld());
            answers(k == 1 ? "Reading the report..." : "Drawing...");
            stop();
            window.waitForWork();
            EXPECT_TRUE(hold.stoppedWhileHeld());
            EXPECT_TRUE(window.finalPallet.isNil());
            EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
            EXPECT_TRUE(blank(render(window)));
            EXPECT_EQ(window.workText(), "");
            EXPECT_EQ(window.PalletDrawing()->cursor().shape(), Qt::ArrowCursor);
        }

        // Held while it draws again at a new size: the scaled picture stays, and that size is
        // not tried again until the canvas changes.
        open(sixBoxes);
        const QImage before = window.picture();
        {
            HoldAtStep hold(1);
            window.resize(window.width() + 50, window.height() + 30);
            ASSERT_TRUE(hold.waitUntilHeld());
            answers("Drawing...");
            stop();
            window.waitForWork();
            EXPECT_TRUE(hold.stoppedWhileHeld());
        }
        EXPECT_FALSE(window.finalPallet.isNil());
        EXPECT_EQ(window.picture(), before);
        EXPECT_FALSE(window.pictureSharp());
        EXPECT_FALSE(blank(render(window)));
        window.resize(window.width() - 50, window.height() - 30);
        window.waitForWork();
        EXPECT_TRUE(window.pictureSharp());
    }
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Window, OpenDuringAJobTakesItsPlace)
{
    Globals::setStandardColours();
    const std::string other = fixtures + "/reports/slim_boxes.xml";
    {
        HoldAtStep hold(1);
        desktop.reports.push_back(sixBoxes);
        window._FileOpen_Action();
        ASSERT_TRUE(hold.waitUntilHeld());
        desktop.reports.push_back(other);
        window._FileOpen_Action();
        window.waitForWork();
        EXPECT_TRUE(hold.stoppedWhileHeld());
    }
    ASSERT_FALSE(window.finalPallet.isNil());
    Ref<Pallet> expected = Globals::readPallet(FolderItem(other), 0);
    EXPECT_EQ(window.finalPallet->caixa.size(), expected->caixa.size());
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Window, QuitDuringAJobEndsTheWorkAtItsNextStep)
{
    Globals::setStandardColours();
    auto held = std::make_unique<HoldAtStep>(1);
    {
        PalletWindow closing(&desktop);
        closing.show();
        desktop.reports.push_back(sixBoxes);
        closing._FileOpen_Action();
        ASSERT_TRUE(held->waitUntilHeld());
        closing.FileQuit()->trigger();
        EXPECT_FALSE(closing.isVisible());
    } // the window goes, and its worker with it: the held step sees the work stopping
    EXPECT_TRUE(held->stoppedWhileHeld());
    EXPECT_FALSE(held->held());
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Window, AnOpenStoppedAtAnyStepLeavesNothingBehindAndIsToldOnceUnlessCancelled)
{
    // Small reports of either form, one of every kind of box content: a stop raised at each step
    // of the read and first drawing in turn must reach the job through every handler on its way.
    // One that a handler swallowed would go on to a picture, or say something else, or log. A
    // small canvas keeps the drawing quick.
    Globals::setStandardColours();
    window.show();
    window.resize(100, 80 + window.menuBar()->height());
    window.waitForWork();
    const std::string memory = WorkLimits::Stop(WorkLimits::Limit::Memory).message();
    for (const std::string &report :
         {fixtures + "/reports/small_mixed_load.xml", fixtures + "/reports/plain_two_boxes.txt"}) {
        SCOPED_TRACE(report);
        // What the whole open logs (the composition's own trace); a stopped one logs no more.
        host.clear();
        open(report);
        const std::vector<std::string> traced = host.logLines();
        const auto tracedSoFar = [&traced](const std::vector<std::string> &logged) {
            return logged.size() <= traced.size()
                && std::equal(logged.begin(), logged.end(), traced.begin());
        };
        for (WorkLimits::Limit limit : {WorkLimits::Limit::Memory, WorkLimits::Limit::Cancel}) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(k);
                host.clear();
                bool stopped = false;
                {
                    StopAtStep stop(k, limit);
                    open(report);
                    stopped = stop.stopped();
                }
                if (!stopped) {
                    // Past its last step, the report opens.
                    EXPECT_GT(k, 20);
                    EXPECT_FALSE(window.finalPallet.isNil());
                    EXPECT_TRUE(host.messages().empty());
                    EXPECT_EQ(host.logLines(), traced);
                    break;
                }
                EXPECT_TRUE(window.finalPallet.isNil());
                EXPECT_TRUE(window.picture().isNull());
                EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
                EXPECT_EQ(host.messages(),
                          limit == WorkLimits::Limit::Cancel ? std::vector<std::string> {}
                                                             : std::vector<std::string> {memory});
                EXPECT_TRUE(tracedSoFar(host.logLines()))
                    << testing::PrintToString(host.logLines());
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
}

TEST_F(Window, FailureInAHandlerIsReportedAndTheWindowLivesOn)
{
    window.show();
    desktop.onReportDialog = [] { throw std::out_of_range("index 7"); };
    window.FileOpen()->trigger();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0],
              "An exception of class OutOfBoundsException was not handled.\nindex 7");
    EXPECT_TRUE(window.isVisible());

    // The next command runs as usual.
    desktop.onReportDialog = nullptr;
    desktop.reports.push_back(std::nullopt);
    window.FileOpen()->trigger();
    EXPECT_EQ(desktop.reportDialogs, 2);
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST(UnhandledReport, NamesTheFailure)
{
    const auto text = [](auto failure) {
        return unhandledExceptionText(std::make_exception_ptr(failure));
    };
    EXPECT_EQ(text(NilObjectException()),
              "An exception of class NilObjectException was not handled.");
    EXPECT_EQ(text(PlatformException("disk full")),
              "An exception of class PlatformException was not handled.\ndisk full");
    EXPECT_EQ(text(42), "An exception of class RuntimeException was not handled.");
}
