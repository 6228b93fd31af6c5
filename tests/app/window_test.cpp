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
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <thread>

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

// The canvas as the screen shows it, in device pixels.
QImage render(PalletWindow &window)
{
    QWidget *canvas = window.PalletDrawing();
    const qreal ratio = canvas->devicePixelRatioF();
    QImage image((QSizeF(canvas->size()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    canvas->render(&image);
    return image;
}

// The smallest rectangle holding every pixel other than the corner's.
QRect drawnArea(const QImage &image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                area |= QRect(x, y, 1, 1);
    return area;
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
        ASSERT_TRUE(workEnds(window));
    }

    // The report drawn straight into an image of the canvas's background, in the screen's device
    // pixels, as the canvas painted it itself before it kept pictures.
    QImage directPaint(int width, int height)
    {
        RecordingHost quiet;
        ScopedHost scope(&quiet);
        Ref<Pallet> pallet = Globals::readPallet(FolderItem(sixBoxes), 0);
        const qreal ratio = window.PalletDrawing()->devicePixelRatioF();
        QImage image((QSizeF(width, height) * ratio).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(ratio);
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
    ASSERT_TRUE(workEnds(window));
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
    ASSERT_TRUE(workEnds(window));
    EXPECT_TRUE(window.finalPallet.isNil());
    EXPECT_GE(window.PalletDrawing()->refreshRequests, 1);
    EXPECT_EQ(host.messages(),
              std::vector<std::string> {"Invalid input data file. Please try another one."});
    EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
    EXPECT_TRUE(blank(render(window)));
}

TEST_F(Window, AnOpenThatEndsWithoutAPalletGivesBackWhatItTookOnce)
{
    // What a refused or stopped report made is freed on the worker; the allocator would keep it
    // from the next report's measure. A pallet drawn keeps its memory. Nothing was open before
    // any of these, so nothing else goes back.
    std::atomic<int> givenBack {0};
    WorkLimits::ScopedReleaseHook hook([&givenBack] { ++givenBack; });
    Globals::setStandardColours();
    struct Case
    {
        const char *name;
        std::string report;
        std::optional<WorkLimits::Limit> stop;
        int givenBack;
    };
    for (const Case &c : {Case {"refused", fixtures + "/movie/not_a_report.txt", {}, 1},
                          Case {"past the memory limit", sixBoxes, WorkLimits::Limit::Memory, 1},
                          Case {"cancelled", sixBoxes, WorkLimits::Limit::Cancel, 1},
                          Case {"drawn", sixBoxes, {}, 0}}) {
        SCOPED_TRACE(c.name);
        givenBack = 0;
        std::optional<StopAtStep> stop;
        if (c.stop)
            stop.emplace(3, *c.stop);
        open(c.report);
        EXPECT_EQ(window.finalPallet.isNil(), c.givenBack == 1);
        EXPECT_EQ(givenBack, c.givenBack);
    }
}

TEST_F(Window, OpeningAReportShowsOneMessageForItsReadAndFirstDrawing)
{
    // The case fails to draw its packages when it is read, and each placed copy that builds its
    // own views fails again when the pallet is first drawn. A message box repaints the canvas
    // while it is open: that paint draws nothing and says nothing.
    // Meanwhile the canvas says nothing of the work, and shows no Cancel beside the message's OK.
    struct RepaintingHost : RecordingHost
    {
        void msgBox(const std::string &text) override
        {
            RecordingHost::msgBox(text);
            if (window) {
                QImage image(window->PalletDrawing()->size(), QImage::Format_ARGB32);
                window->PalletDrawing()->render(&image);
                quietCanvas = quietCanvas && window->workText().isEmpty()
                    && !window->findChild<QPushButton *>("CancelWork")->isVisible();
            }
            shown = true;
        }
        PalletWindow *window = nullptr;
        bool quietCanvas = true;
        std::atomic<bool> shown {false};
    } repainting;
    ScopedHost scoped(&repainting);
    repainting.window = &window;
    window.show();
    Globals::setStandardColours();
    const std::string failed = "Error in adding package drawings.";
    const std::string report = fixtures + "/reports/failing_box_placed.xml";
    auto open = [&] {
        desktop.reports.push_back(report);
        EXPECT_TRUE(window._FileOpen_Action());
        ASSERT_TRUE(workEnds(window));
        ASSERT_FALSE(window.finalPallet.isNil());
        render(window);
    };
    {
        // The open goes on after its message: the canvas says so again.
        HoldAtStep hold([&repainting] { return repainting.shown.load(); });
        desktop.reports.push_back(report);
        window._FileOpen_Action();
        ASSERT_TRUE(hold.waitUntilHeld());
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.workText().startsWith("Reading the report...")
                    || window.workText().startsWith("Drawing..."))
            << window.workText().toStdString();
        EXPECT_TRUE(window.findChild<QPushButton *>("CancelWork")->isVisible());
        hold.release();
        ASSERT_TRUE(workEnds(window));
        ASSERT_FALSE(window.finalPallet.isNil());
    }
    EXPECT_EQ(repainting.messages(), std::vector<std::string> {failed});
    EXPECT_EQ(repainting.logLines(), std::vector<std::string> {failed});
    EXPECT_TRUE(repainting.quietCanvas);

    // The next open has a message of its own; later paints and drawings of the same pallet show
    // none.
    open();
    EXPECT_EQ(repainting.messages(), (std::vector<std::string> {failed, failed}));
    render(window);
    window.resize(700, 500);
    ASSERT_TRUE(workEnds(window));
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_EQ(repainting.messages().size(), 2u);
    // After the open, a message is shown as usual.
    MsgBox("later");
    EXPECT_EQ(repainting.messages().back(), "later");
}

TEST_F(Window, AMessageOfTheWorkIsTheUsersTimeNotTheWorks)
{
    // While a message of the open waits for the user, the work is paused: the watcher does not
    // look, the time limit counts the work alone, and the canvas's seconds go on from where they
    // stood. The open reads for 2 s, its message is read for a minute, and it goes on.
    struct ReadingHost : RecordingHost
    {
        void msgBox(const std::string &text) override
        {
            RecordingHost::msgBox(text);
            clocks->advance(60);
            watcherLooked = watcherLooked || looks->looksWithin(1);
            // The first thing the window does once the message has closed.
            QMetaObject::invokeMethod(
                window, [this] { textAfter = window->workText().toStdString(); },
                Qt::QueuedConnection);
        }
        TestClocks *clocks = nullptr;
        LookCount *looks = nullptr;
        PalletWindow *window = nullptr;
        bool watcherLooked = false;
        std::string textAfter;
    } reading;
    ScopedHost scoped(&reading);
    TestClocks clocks;
    LookCount looks;
    reading.clocks = &clocks;
    reading.looks = &looks;
    reading.window = &window;
    WorkLimits::ScopedLimits fiveSeconds({5, WorkLimits::limits().bytes});
    Globals::setStandardColours();
    {
        HoldAtStep first(1);
        desktop.reports.push_back(fixtures + "/reports/failing_box_placed.xml");
        window._FileOpen_Action();
        ASSERT_TRUE(first.waitUntilHeld());
        clocks.advance(2);
    }
    ASSERT_TRUE(workEnds(window));
    EXPECT_EQ(reading.messages(), std::vector<std::string> {"Error in adding package drawings."});
    EXPECT_FALSE(window.finalPallet.isNil());
    EXPECT_FALSE(reading.watcherLooked);
    EXPECT_EQ(reading.textAfter, "Reading the report... 2 s");
}

TEST_F(Window, AnOpenStoppedAfterAMessageOfItsBoxesSaysWhyUnlessCancelled)
{
    // The case fails to draw its packages as it is read: that is the open's one message of its
    // boxes. The open then passes its time limit, on the test's clocks, in the read or in the
    // first drawing, the minute the message was read not counted on either clock: the user still
    // hears why nothing is drawn. Escape while the message is open cancels the open instead, and
    // nothing more is said.
    struct ReadingHost : RecordingHost
    {
        void msgBox(const std::string &text) override
        {
            RecordingHost::msgBox(text);
            // A minute's reading, the processor all but idle meanwhile.
            clocks->advance(60, 0.25);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(window, &key);
            }
            shown = true;
        }
        TestClocks *clocks = nullptr;
        PalletWindow *window = nullptr;
        bool escape = false;
        std::atomic<bool> shown {false};
    } reading;
    ScopedHost scoped(&reading);
    TestClocks clocks;
    reading.clocks = &clocks;
    reading.window = &window;
    WorkLimits::ScopedLimits fiveSeconds({5, WorkLimits::limits().bytes});
    Globals::setStandardColours();
    // Whether the work has taken a step in the function named.
    std::string stepIn;
    std::atomic<bool> came {false};
    WorkLimits::ScopedStepTrace trace(
        [&](WorkLimits::Mark mark, const std::source_location &where) {
            if (mark == WorkLimits::Mark::Start)
                came = false;
            else if (std::string_view(where.function_name()).find(stepIn) != std::string_view::npos)
                came = true;
        });
    const std::string failed = "Error in adding package drawings.";
    const std::string tooLong = WorkLimits::Stop(WorkLimits::Limit::Seconds).message();
    struct Case
    {
        const char *name;
        // Where the time runs out: in the read, as the picture is made white, or in the
        // pallet's composition; none for Escape.
        const char *stepIn;
    };
    for (const Case &c : {Case {"in the read", ""}, Case {"as the picture is made", "fillInSteps"},
                          Case {"in the drawing", "Pallet::fullPallet"},
                          Case {"Escape during the message", nullptr}}) {
        SCOPED_TRACE(c.name);
        reading.clear();
        reading.shown = false;
        reading.escape = !c.stepIn;
        stepIn = c.stepIn ? c.stepIn : "";
        desktop.reports.push_back(fixtures + "/reports/failing_box_placed.xml");
        if (!c.stepIn) {
            window._FileOpen_Action();
        } else {
            // The work goes on for 6 s after the message, held until the watcher stops it.
            HoldAtStep after([&] { return reading.shown && came; });
            window._FileOpen_Action();
            ASSERT_TRUE(after.waitUntilHeld());
            clocks.advance(6);
            EXPECT_TRUE(eventsUntil([&after] { return !after.held(); }, 10))
                << "the open went on past its time";
        }
        ASSERT_TRUE(workEnds(window));
        EXPECT_TRUE(window.finalPallet.isNil());
        const std::vector<std::string> told = c.stepIn ? std::vector<std::string> {failed, tooLong}
                                                       : std::vector<std::string> {failed};
        EXPECT_EQ(reading.messages(), told);
    }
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
        // Scaled alike both ways, to fit, in the middle.
        const QRect was = drawnArea(window.picture());
        const QRect shown = drawnArea(scaled);
        const double factor = std::min(500.0 / 600, 300.0 / 400);
        const double ratio = window.PalletDrawing()->devicePixelRatioF();
        EXPECT_NEAR(shown.width(), was.width() * factor, 3 * ratio);
        EXPECT_NEAR(shown.height(), was.height() * factor, 3 * ratio);
        EXPECT_NEAR(shown.left(), (500 - 600 * factor) / 2 * ratio + was.left() * factor,
                    3 * ratio);
        hold.release();
        ASSERT_TRUE(workEnds(window));
    }
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_EQ(render(window), directPaint(500, 300));

    // A newer size takes the place of an older one's drawing.
    {
        HoldAtStep hold(1);
        window.resize(640, 480 + window.menuBar()->height());
        ASSERT_TRUE(hold.waitUntilHeld());
        window.resize(700, 420 + window.menuBar()->height());
        ASSERT_TRUE(workEnds(window));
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
    // Meanwhile the window answers: a key reaches its menu command, the canvas repaints (copying
    // what it has) and the menus work.
    auto answers = [&](const char *saying) {
        // A quick redraw says nothing at first, so that it does not flicker.
        auto *cancel = window.PalletDrawing()->findChild<QPushButton *>("CancelWork");
        ASSERT_TRUE(eventsUntil([cancel] { return cancel->isVisible(); }));
        const int dialogs = desktop.reportDialogs;
        QTest::keyClick(window.windowHandle(), Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(desktop.reportDialogs, dialogs + 1);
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
            ASSERT_TRUE(workEnds(window));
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
            ASSERT_TRUE(workEnds(window));
            EXPECT_TRUE(hold.stoppedWhileHeld());
        }
        EXPECT_FALSE(window.finalPallet.isNil());
        EXPECT_EQ(window.picture(), before);
        EXPECT_FALSE(window.pictureSharp());
        EXPECT_FALSE(blank(render(window)));
        window.resize(window.width() - 50, window.height() - 30);
        ASSERT_TRUE(workEnds(window));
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
        ASSERT_TRUE(workEnds(window));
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

namespace {

struct StoppedOpen : Window, ::testing::WithParamInterface<std::tuple<std::string, StopCase>>
{ };

} // namespace

TEST_P(StoppedOpen, AtAnyStepLeavesNothingBehindAndIsToldOnceUnlessCancelled)
{
    // Small reports of either form, one of every kind of box content: a stop raised at each step
    // of the read and first drawing in turn must reach the job through every handler on its way.
    // One that a handler swallowed would go on to a picture, or say something else, or log. A
    // small canvas keeps the drawing quick.
    const std::string report = fixtures + "/reports/" + std::get<0>(GetParam());
    const StopCase stopCase = std::get<1>(GetParam());
    Globals::setStandardColours();
    window.show();
    window.resize(100, 80 + window.menuBar()->height());
    ASSERT_TRUE(workEnds(window));
    const std::string memory = WorkLimits::Stop(WorkLimits::Limit::Memory).message();
    const WorkLimits::Limit limit = limitOf(stopCase);
    const std::function<void()> then = userAtStop(stopCase, window, [this] {
        desktop.reports.push_back(sixBoxes);
        window._FileOpen_Action();
    });
    const bool told = stopCase == StopCase::Memory;
    const bool reopened = stopCase == StopCase::MemoryThenOpen;

    // What the whole open logs (the composition's own trace); a stopped one logs no more.
    host.clear();
    open(report);
    const std::vector<std::string> traced = host.logLines();
    const auto tracedSoFar = [&traced](const std::vector<std::string> &logged) {
        return logged.size() <= traced.size()
            && std::equal(logged.begin(), logged.end(), traced.begin());
    };
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        host.clear();
        bool stopped = false;
        {
            StopAtStep stop(k, limit, then);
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
        EXPECT_EQ(host.messages(),
                  told ? std::vector<std::string> {memory} : std::vector<std::string> {});
        if (reopened) {
            // The other report, and nothing of the one it took the place of.
            ASSERT_FALSE(window.finalPallet.isNil());
            EXPECT_EQ(window.finalPallet->caixa.size(), 6u);
            EXPECT_TRUE(window.pictureSharp());
        } else {
            EXPECT_TRUE(window.finalPallet.isNil());
            EXPECT_TRUE(window.picture().isNull());
            EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
            EXPECT_TRUE(tracedSoFar(host.logLines())) << testing::PrintToString(host.logLines());
        }
        if (testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, StoppedOpen,
    ::testing::Combine(::testing::Values("small_mixed_load.xml", "plain_two_boxes.txt"),
                       ::testing::Values(StopCase::Memory, StopCase::Cancel,
                                         StopCase::MemoryThenEscape, StopCase::MemoryThenOpen)),
    [](const auto &info) {
        std::string report = std::get<0>(info.param);
        std::replace(report.begin(), report.end(), '.', '_');
        return report + "_" + stopCaseName(std::get<1>(info.param));
    });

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

namespace {

// Notes whether Escape reaches a widget as a key press while it lives: a shortcut that takes the
// key keeps it from every widget.
struct EscapeSeen : QObject
{
    EscapeSeen() { qApp->installEventFilter(this); }
    ~EscapeSeen() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWidget *>(watched)
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            reachedAWidget = true;
        return false;
    }
    bool reachedAWidget = false;
};

} // namespace

TEST_F(Window, EscapeStopsTheWorkWhereverTheKeyboardIsInTheWindow)
{
    Globals::setStandardColours();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWindow *screen = window.windowHandle();
    QMenuBar *bar = window.menuBar();
    // Where the keyboard was left before the work began: a menu opened and closed with the
    // keyboard, or opened with the mouse and closed with Escape, leaves it on the menu bar.
    const std::vector<std::pair<const char *, std::function<void()>>> before = {
        {"nowhere", [] {}},
        {"Alt+F, Escape, Escape",
         [&] {
             QTest::keyClick(screen, Qt::Key_F, Qt::AltModifier);
             QTest::keyClick(screen, Qt::Key_Escape);
             QTest::keyClick(screen, Qt::Key_Escape);
         }},
        {"Alt+F, Escape",
         [&] {
             QTest::keyClick(screen, Qt::Key_F, Qt::AltModifier);
             QTest::keyClick(screen, Qt::Key_Escape);
         }},
        {"File clicked, Escape",
         [&] {
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->actionGeometry(window.FileMenu()).center());
             QTest::keyClick(screen, Qt::Key_Escape);
         }},
    };
    for (const auto &[how, keys] : before) {
        SCOPED_TRACE(how);
        keys();
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        // A closed menu gives the window back the keyboard, as a desktop does (the offscreen
        // platform may leave the application's active window at the menu).
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(eventsUntil([&] { return QApplication::activeWindow() == &window; }));
        HoldAtStep hold(1);
        desktop.reports.push_back(sixBoxes);
        window._FileOpen_Action();
        ASSERT_TRUE(hold.waitUntilHeld());
        QTest::keyClick(screen, Qt::Key_Escape);
        ASSERT_TRUE(workEnds(window));
        EXPECT_TRUE(hold.stoppedWhileHeld());
        EXPECT_TRUE(window.finalPallet.isNil());
        EXPECT_EQ(window.workText(), "");
        // Once the work has ended, Escape is the keyboard's own again.
        EscapeSeen seen;
        QTest::keyClick(screen, Qt::Key_Escape);
        EXPECT_TRUE(seen.reachedAWidget);
    }
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Window, AReplacedJobsEndLeavesTheNewerJobAtWork)
{
    Globals::setStandardColours();
    window.show();
    const std::string other = fixtures + "/reports/slim_boxes.xml";
    // Held at the first step of each open in turn, the first until it has seen its cancel.
    HoldAtStep hold([] { return true; }, true);
    desktop.reports.push_back(sixBoxes);
    window._FileOpen_Action();
    ASSERT_TRUE(hold.waitUntilHeld());
    desktop.reports.push_back(other);
    window._FileOpen_Action();
    ASSERT_TRUE(eventsUntil([] { return WorkLimits::stopping(); }));
    hold.rearm();
    ASSERT_TRUE(hold.waitUntilHeld());
    // The first open has ended by now: what it posted reaches the window.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.working());
    EXPECT_TRUE(window.workText().startsWith("Reading the report..."))
        << window.workText().toStdString();
    EXPECT_TRUE(window.findChild<QPushButton *>("CancelWork")->isVisible());
    EXPECT_EQ(window.PalletDrawing()->cursor().shape(), Qt::BusyCursor);
    hold.release();
    ASSERT_TRUE(workEnds(window));
    ASSERT_FALSE(window.finalPallet.isNil());
    EXPECT_EQ(window.finalPallet->caixa.size(),
              Globals::readPallet(FolderItem(other), 0)->caixa.size());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Window, AnOpenCancelledBeforeItBeganIsNeverRead)
{
    Globals::setStandardColours();
    // The jobs that begin measured work.
    std::atomic<int> begun {0};
    WorkLimits::ScopedStepTrace trace(
        [&begun](WorkLimits::Mark mark, const std::source_location &) {
            begun += mark == WorkLimits::Mark::Start;
        });
    // Held at its first step until the test lets it go, the first open is replaced by a second
    // that waits behind it, and that by a third: the second is never read.
    HoldAtStep hold([] { return true; }, true);
    desktop.reports.push_back(sixBoxes);
    window._FileOpen_Action();
    ASSERT_TRUE(hold.waitUntilHeld());
    desktop.reports.push_back(fixtures + "/reports/slim_boxes.xml");
    window._FileOpen_Action();
    desktop.reports.push_back(sixBoxes);
    window._FileOpen_Action();
    // The first sees its cancel at the step it is held at.
    ASSERT_TRUE(eventsUntil([] { return WorkLimits::stopping(); }));
    hold.release();
    ASSERT_TRUE(workEnds(window));
    EXPECT_EQ(begun, 2);
    ASSERT_FALSE(window.finalPallet.isNil());
    EXPECT_EQ(window.finalPallet->caixa.size(), 6u);
}

namespace {

// A pallet that notes the thread it is freed on.
struct TracedPallet : Pallet
{
    struct Trace
    {
        std::atomic<bool> freed {false};
        std::atomic<bool> onWindowThread {false};
    };
    explicit TracedPallet(std::shared_ptr<Trace> trace)
        : trace_(std::move(trace))
    { }
    ~TracedPallet() override
    {
        trace_->onWindowThread = QThread::currentThread() == qApp->thread();
        trace_->freed = true;
    }

private:
    std::shared_ptr<Trace> trace_;
};

} // namespace

TEST_F(Window, APalletTheWindowDropsIsLetGoOnTheWorker)
{
    // At the next open, and when the window goes: freeing a large pallet takes seconds.
    Globals::setStandardColours();
    {
        auto trace = std::make_shared<TracedPallet::Trace>();
        window.finalPallet = makeRef<TracedPallet>(trace);
        open(sixBoxes);
        EXPECT_TRUE(trace->freed);
        EXPECT_FALSE(trace->onWindowThread);
    }
    {
        auto trace = std::make_shared<TracedPallet::Trace>();
        {
            PalletWindow going(&desktop);
            going.finalPallet = makeRef<TracedPallet>(trace);
        }
        EXPECT_TRUE(trace->freed);
        EXPECT_FALSE(trace->onWindowThread);
    }
}

namespace {

// Keeps the window's thread, and the threads it starts meanwhile, on the processor it is on; once
// idle() is called, at the idle policy too, so that a thread it wakes runs at once, before it goes
// on, as a busy machine may order them. Possible where the thread may take its policy back.
class WokenRunsFirst
{
public:
    WokenRunsFirst()
    {
        std::thread([this] {
            sched_param none {};
            possible_ = pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0
                && pthread_setschedparam(pthread_self(), SCHED_OTHER, &none) == 0;
        }).join();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        possible_ = possible_ && sched_getaffinity(0, sizeof saved_, &saved_) == 0
            && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~WokenRunsFirst()
    {
        if (!possible_)
            return;
        sched_param none {};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &none);
        sched_setaffinity(0, sizeof saved_, &saved_);
    }
    WokenRunsFirst(const WokenRunsFirst &) = delete;
    WokenRunsFirst &operator=(const WokenRunsFirst &) = delete;
    bool possible() const { return possible_; }
    void idle()
    {
        sched_param none {};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
        // The threads started meanwhile go to their waits.
        sched_yield();
    }

private:
    bool possible_ = false;
    cpu_set_t saved_ {};
};

} // namespace

TEST(WindowClosing, ItsPalletGoesOnTheWorkerThoughTheWorkerRunsTheMomentItIsWoken)
{
    // The window hands its pallet to the worker as it closes. Were the window to let go of its
    // own reference after the worker had let go of the one handed to it, the pallet would be
    // freed on the window's thread.
    WokenRunsFirst order;
    if (!order.possible())
        GTEST_SKIP() << "the thread's scheduling cannot be set and taken back here";
    RecordingHost host;
    ScopedHost scope(&host);
    FakeDesktop desktop;
    auto trace = std::make_shared<TracedPallet::Trace>();
    auto window = std::make_unique<PalletWindow>(&desktop);
    window->finalPallet = makeRef<TracedPallet>(trace);
    order.idle();
    window.reset();
    EXPECT_TRUE(trace->freed);
    EXPECT_FALSE(trace->onWindowThread);
}

TEST_F(Window, ARedrawPastItsTimeLimitKeepsTheScaledPictureSaysNothingAndIsNotTriedAgain)
{
    Globals::setStandardColours();
    window.show();
    open(sixBoxes);
    const QImage picture = window.picture();
    {
        // Drawing again is held to the time limit: past it while held at its first step.
        WorkLimits::ScopedLimits noTime({0, uint64_t(64) << 30});
        // Held at its first step until then: it never comes to a picture before the limit.
        HoldAtStep hold(1);
        window.resize(window.width() + 40, window.height() + 20);
        ASSERT_TRUE(workEnds(window));
        EXPECT_EQ(window.workText(), "");
    }
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(window.picture(), picture);
    EXPECT_FALSE(window.pictureSharp());
    EXPECT_FALSE(blank(render(window)));
    // Another size is drawn again.
    window.resize(window.width() + 10, window.height());
    ASSERT_TRUE(workEnds(window));
    EXPECT_TRUE(window.pictureSharp());
}

TEST_F(Window, APictureIsFilledWithAStepEveryFewRows)
{
    // Filling a large picture at once took a third of a second without a step.
    Globals::setStandardColours();
    window.show();
    open(sixBoxes);
    int filled = 0;
    {
        const StepsIn filling("fillInSteps");
        window.resize(600, 1000 + window.menuBar()->height());
        ASSERT_TRUE(workEnds(window));
        filled = filling.steps();
    }
    ASSERT_TRUE(window.pictureSharp());
    EXPECT_GE(filled, 4);
}

TEST(WindowClosing, InsideAMessageOfItsWorkWakesTheWorkAndTheMessageKeepsItsText)
{
    // A message box runs an event loop of its own, in which the window may go.
    Deadline deadline(workDeadlineSeconds, "closing the window inside a message of its work");
    struct ClosingHost : RecordingHost
    {
        void msgBox(const std::string &text) override
        {
            delete window;
            window = nullptr;
            // The work has ended and its thread is gone; what the message reads is its own.
            RecordingHost::msgBox(text);
        }
        PalletWindow *window = nullptr;
    } host;
    ScopedHost scope(&host);
    FakeDesktop desktop;
    host.window = new PalletWindow(&desktop);
    desktop.reports.push_back(fixtures + "/movie/not_a_report.txt");
    host.window->_FileOpen_Action();
    ASSERT_TRUE(eventsUntil([&host] { return host.window == nullptr; }));
    EXPECT_EQ(host.messages(),
              std::vector<std::string> {"Invalid input data file. Please try another one."});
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
