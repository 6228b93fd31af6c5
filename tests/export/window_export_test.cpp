#include "../app/app_test_support.h"
#include "../app/work_hooks.h"
#include "app/pallet_window.h"
#include "drawing/graphic_design.h"
#include "input/colour_table.h"
#include "input/read_pallet.h"
#include "movie_probe.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/recording_movie.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string report = std::string(PALLET_FIXTURES) + "/movie/six_boxes.xml";

// Confirms the settings with one encoder and notes what the window looked like meanwhile.
class WatchingChoice : public CompressionDialog
{
public:
    WatchingChoice(PalletWindow &window, std::string encoder = "qtrle", bool confirm = true)
        : window_(window)
        , encoder_(std::move(encoder))
        , confirm_(confirm)
    { }
    bool choose(const std::vector<MovieEncoder> &, CompressionSettings &settings) override
    {
        onWindowThread = QThread::currentThread() == qApp->thread();
        quietCanvas = window_.workText().isEmpty()
            && !window_.findChild<QPushButton *>("CancelWork")->isVisible();
        openEnabled = window_.FileOpen()->isEnabled();
        exportEnabled = window_.ExportPalletMovie()->isEnabled();
        if (auto *p = window_.findChild<QProgressDialog *>("ExportProgress"))
            progressShown = p->isVisible();
        settings.encoder = encoder_;
        return confirm_;
    }
    bool onWindowThread = false;
    // The canvas said nothing of the work, and showed no Cancel of its own.
    bool quietCanvas = false;
    bool openEnabled = true;
    bool exportEnabled = true;
    bool progressShown = false;

private:
    PalletWindow &window_;
    std::string encoder_;
    bool confirm_;
};

// Notes whether the export's progress dialog stood behind a message.
class ProgressWatch : public RecordingHost
{
public:
    void msgBox(const std::string &text) override
    {
        RecordingHost::msgBox(text);
        if (window && window->findChild<QProgressDialog *>("ExportProgress"))
            progressAtMessage = true;
    }
    QWidget *window = nullptr;
    bool progressAtMessage = false;
};

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Export : ::testing::Test
{
    void SetUp() override
    {
        Globals::setStandardColours();
        folder = makeTempFolder();
        window.show();
        host.window = &window;
        desktop.reports.push_back(report);
        window._FileOpen_Action();
        ASSERT_TRUE(workEnds(window));
        ASSERT_FALSE(window.finalPallet.isNil());
    }
    // Whether the movie is being written: its partly written file stands beside what the folder
    // held before (the target, or nothing). Asked on the worker.
    bool writing() const
    {
        for (const auto &e : fs::directory_iterator(folder))
            if (e.path().extension() == ".part")
                return true;
        return false;
    }
    // Starts the export and waits until it has ended.
    bool exportMovie()
    {
        const bool done = window._ExportPalletMovie_Action();
        EXPECT_TRUE(workEnds(window));
        return done;
    }
    void TearDown() override { fs::remove_all(folder); }
    // Gives the canvas this size.
    void canvasSize(int w, int h)
    {
        window.resize(w, h + window.menuBar()->height());
        ASSERT_EQ(window.PalletDrawing()->size(), QSize(w, h));
    }

    ProgressWatch host;
    ScopedHost scope {&host};
    FakeDesktop desktop;
    PalletWindow window {&desktop};
    std::string folder;
};

} // namespace

TEST_F(Export, MovieShowsThePalletBuiltBoxByBoxAndEndsAsTheWindowDrawsIt)
{
    const std::string target = folder + "/pallet.mov";
    desktop.movieFiles.push_back(target);
    WatchingChoice choice(window);
    ScopedCompressionDialog dialogScope(&choice);

    {
        // Held once its frames are being written.
        HoldAtStep hold([this] { return writing(); });
        EXPECT_TRUE(window._ExportPalletMovie_Action());
        ASSERT_TRUE(hold.waitUntilHeld());
        QCoreApplication::processEvents();
        // One progress dialog counts the entries once writing starts, not behind the compression
        // settings; its whole title fits.
        auto *progress = window.findChild<QProgressDialog *>("ExportProgress");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        // Not modal: the window answers beside it, and Open may take the export's place.
        EXPECT_EQ(progress->windowModality(), Qt::NonModal);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_EQ(progress->windowTitle(), "Palletizing Movie");
        // Room for a frame's icon and buttons.
        EXPECT_GE(progress->width(),
                  progress->fontMetrics().horizontalAdvance(progress->windowTitle()) + 150);
        EXPECT_EQ(progress->maximum(), int(window.finalPallet->disenho.at(0)->elements.size()));
        hold.release();
        ASSERT_TRUE(workEnds(window));
    }

    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(desktop.launched, std::vector<std::string> {target});
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"pallet.mov"});
    // A second export waits while one runs; an open may take its place.
    EXPECT_TRUE(choice.onWindowThread);
    EXPECT_TRUE(choice.quietCanvas);
    EXPECT_TRUE(choice.openEnabled);
    EXPECT_FALSE(choice.exportEnabled);
    EXPECT_FALSE(choice.progressShown);
    EXPECT_TRUE(window.FileOpen()->isEnabled());
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
    EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);

    const MovieProbe probe = probeMovie(target);
    EXPECT_TRUE(probe.valid);
    EXPECT_EQ(probe.codec, "qtrle");
    EXPECT_EQ(probe.width, 600);
    EXPECT_EQ(probe.height, 400);
    EXPECT_EQ(probe.frameRate, "32/1");
    EXPECT_EQ(probe.frames, 6 + 1);

    // The last frame is the window's drawing of the same report on white.
    const auto frames = decodeFrames(target, 600, 400);
    ASSERT_EQ(frames.size(), 7u);
    Ref<Pallet> same = Globals::readPallet(FolderItem(report), 0);
    Picture expected(600, 400, 32);
    Drafting::drawNewPallet(expected.graphics(), same, same->boxperheight, 0);
    const QImage want = expected.image().convertToFormat(QImage::Format_RGB888);
    int differing = 0, drawn = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            differing += frames.back().pixel(x, y) != want.pixel(x, y);
            drawn += want.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 600 * 400 / 4);
    // The first frame is the empty pallet: less drawn than the last.
    EXPECT_NE(frames.front(), frames.back());
}

TEST_F(Export, OneLayerReportFilmsOnlyTheBoxesOfLayerOne)
{
    // A report with one layer shows only its boxes of layer 1 (four of six), and the movie
    // shows what the window shows.
    std::ifstream in(report);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::string two = "<boxperheight>2</boxperheight>";
    ASSERT_NE(text.find(two), std::string::npos);
    text.replace(text.find(two), two.size(), "<boxperheight>1</boxperheight>");
    const std::string oneLayer = folder + "/one_layer.xml";
    std::ofstream(oneLayer) << text;
    desktop.reports.push_back(oneLayer);
    window._FileOpen_Action();
    ASSERT_TRUE(workEnds(window));
    ASSERT_EQ(window.finalPallet->boxperheight, 1);
    fs::remove(oneLayer);
    const std::string target = folder + "/layer.mov";
    desktop.movieFiles.push_back(target);

    EXPECT_TRUE(exportMovie());

    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(probeMovie(target).frames, 4 + 1);
    const auto frames = decodeFrames(target, 600, 400);
    ASSERT_FALSE(frames.empty());
    Ref<Pallet> same = Globals::readPallet(FolderItem(report), 0);
    Picture expected(600, 400, 32);
    Drafting::drawNewPallet(expected.graphics(), same, 1, 0);
    EXPECT_EQ(frames.back(), expected.image().convertToFormat(QImage::Format_RGB888));
}

TEST_F(Export, OddCanvasWorksWithEveryEncoderOffered)
{
    canvasSize(601, 401);
    for (const MovieEncoder &encoder : availableMovieEncoders()) {
        SCOPED_TRACE(encoder.name);
        const std::string target = folder + "/" + encoder.name + ".mov";
        desktop.movieFiles.push_back(target);
        WatchingChoice choice(window, encoder.name);
        ScopedCompressionDialog dialogScope(&choice);
        EXPECT_TRUE(exportMovie());
        EXPECT_TRUE(host.messages().empty());
        const MovieProbe probe = probeMovie(target);
        EXPECT_TRUE(probe.valid);
        EXPECT_EQ(probe.frames, 7);
        EXPECT_EQ(probe.width, encoder.hasQuality ? 602 : 601);
    }
}

TEST_F(Export, CancelledSettingsLeaveNoFileAndTheOldTargetUntouched)
{
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    desktop.movieFiles.push_back(target);
    WatchingChoice cancel(window, "qtrle", false);
    ScopedCompressionDialog dialogScope(&cancel);

    EXPECT_TRUE(exportMovie());

    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's old movie");
}

TEST_F(Export, UnwritableFolderIsToldAndLeavesNoFile)
{
    desktop.movieFiles.push_back(folder + "/no such folder/pallet.mov");
    EXPECT_TRUE(exportMovie());
    EXPECT_EQ(
        host.messages(),
        std::vector<std::string> {"Could not create EditableMovie. Please report this error."});
    EXPECT_FALSE(host.progressAtMessage); // nothing was written: no progress behind the message
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(Export, NoEncoderBeepsThenSaysSoAndAsksNothing)
{
    RecordingMovieFacility none;
    none.available = false;
    ScopedMovieFacility facilityScope(&none);
    EXPECT_TRUE(exportMovie());
    ASSERT_EQ(host.events.size(), 2u);
    EXPECT_EQ(host.events[0].kind, RecordingHost::Kind::Beep);
    EXPECT_EQ(host.events[1].text,
              "No movie encoder is available. Please install the FFmpeg codec libraries.");
    EXPECT_EQ(desktop.movieDialogs, 0);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(Export, CancelledSaveDialogComposesAndWritesNothing)
{
    window.finalPallet->disenho.at(0) = nullptr;
    desktop.movieFiles.push_back(std::nullopt);
    EXPECT_TRUE(exportMovie());
    EXPECT_EQ(desktop.movieDialogs, 1);
    EXPECT_TRUE(window.finalPallet->disenho.at(0).isNil());
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(Export, CommandIsDisabledWhileNoReportIsOpen)
{
    window.finalPallet = nullptr;
    desktop.reports.push_back(std::string(PALLET_FIXTURES) + "/movie/not_a_report.txt");
    window._FileOpen_Action();
    ASSERT_TRUE(workEnds(window));
    host.clear();
    EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
    EXPECT_TRUE(exportMovie());
    EXPECT_EQ(desktop.movieDialogs, 0);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(Export, WriteFailureIsToldAndKeepsTheOldTarget)
{
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    desktop.movieFiles.push_back(target);
    RecordingMovieFacility failing;
    failing.failAppendAt = 2;
    ScopedMovieFacility facilityScope(&failing);

    EXPECT_TRUE(exportMovie());

    EXPECT_EQ(host.messages(),
              std::vector<std::string> {"Could not write the movie file.\nRecorded write failure"});
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's old movie");
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
}

TEST_F(Export, FailureEscapingTheExportIsReportedAndLeavesNoFile)
{
    // The settings dialog fails after the movie file was created; the menu command catches it.
    struct Throwing : CompressionDialog
    {
        bool choose(const std::vector<MovieEncoder> &, CompressionSettings &) override
        {
            throw std::runtime_error("dialog lost");
        }
    } throwing;
    ScopedCompressionDialog dialogScope(&throwing);
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    desktop.movieFiles.push_back(target);

    window.ExportPalletMovie()->trigger();
    ASSERT_TRUE(workEnds(window));

    EXPECT_EQ(host.messages(),
              std::vector<std::string> {
                  "An exception of class RuntimeException was not handled.\ndialog lost"});
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
    EXPECT_TRUE(window.FileOpen()->isEnabled());
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
    EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
}

TEST_F(Export, AnExportPassingTheMemoryLimitIsToldOnceWritesNothingAndKeepsThePicture)
{
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    desktop.movieFiles.push_back(target);
    WatchingChoice choice(window);
    ScopedCompressionDialog dialogScope(&choice);
    const QImage picture = window.picture();
    {
        // The export composes the pallet anew, held to the memory limit: past it at once.
        WorkLimits::ScopedLimits tiny({10, 1 << 20});
        EXPECT_TRUE(exportMovie());
        EXPECT_EQ(host.messages(),
                  std::vector<std::string> {WorkLimits::Stop(WorkLimits::Limit::Memory).message()});
    }
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
    // A picture once shown is kept; what the export composed is not.
    EXPECT_FALSE(window.finalPallet.isNil());
    EXPECT_TRUE(window.finalPallet->disenho.at(0).isNil());
    EXPECT_EQ(window.picture(), picture);
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());

    // The window works on: the report is filmed.
    const std::string movie = folder + "/pallet.mov";
    desktop.movieFiles.push_back(movie);
    EXPECT_TRUE(exportMovie());
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(desktop.launched, std::vector<std::string> {movie});
}

TEST_F(Export, WhatAnExportTookGoesBackOnceItEndsWrittenOrStopped)
{
    // The encoder's buffers and the frames are freed on the worker; the allocator would keep
    // them from the next report's measure.
    std::atomic<int> givenBack {0};
    WorkLimits::ScopedReleaseHook hook([&givenBack] { ++givenBack; });
    WatchingChoice choice(window);
    ScopedCompressionDialog dialogScope(&choice);
    desktop.movieFiles.push_back(folder + "/pallet.mov");
    EXPECT_TRUE(exportMovie());
    EXPECT_EQ(desktop.launched.size(), 1u);
    EXPECT_EQ(givenBack, 1);
    {
        WorkLimits::ScopedLimits tiny({10, 1 << 20});
        desktop.movieFiles.push_back(folder + "/stopped.mov");
        EXPECT_TRUE(exportMovie());
    }
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(givenBack, 2);
}

TEST_F(Export, AnExportIsHeldToNoTime)
{
    // Only the read and the first drawing are; the user sees the export's progress and can stop it.
    const std::string movie = folder + "/pallet.mov";
    desktop.movieFiles.push_back(movie);
    WorkLimits::ScopedLimits noTime({0, uint64_t(64) << 30});
    EXPECT_TRUE(exportMovie());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(desktop.launched, std::vector<std::string> {movie});
}

TEST_F(Export, TheSettingsAreTheUsersTimeNotTheWorks)
{
    // While the settings wait for the user the export is paused: the watcher does not look, and
    // once they close the canvas's seconds go on from where they stood, not from a minute on.
    struct Reading : CompressionDialog
    {
        bool choose(const std::vector<MovieEncoder> &, CompressionSettings &settings) override
        {
            clocks.advance(60);
            watcherLooked = looks.looksWithin(1);
            // The first thing the window does once the settings have closed.
            QMetaObject::invokeMethod(
                window, [this] { textAfter = window->workText().toStdString(); },
                Qt::QueuedConnection);
            settings.encoder = "qtrle";
            return true;
        }
        TestClocks clocks;
        LookCount looks;
        PalletWindow *window = nullptr;
        bool watcherLooked = false;
        std::string textAfter;
    } reading;
    reading.window = &window;
    ScopedCompressionDialog scope(&reading);
    const std::string movie = folder + "/pallet.mov";
    desktop.movieFiles.push_back(movie);
    EXPECT_TRUE(exportMovie());
    EXPECT_FALSE(reading.watcherLooked);
    EXPECT_EQ(reading.textAfter, "Preparing the movie... 0 s");
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(desktop.launched, std::vector<std::string> {movie});
}

TEST_F(Export, CancelOrEscapeStopsTheExportDeletesItsFileAndSaysNothing)
{
    // Held while it writes its frames: its progress shows, with a Cancel button.
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    const std::vector<std::pair<const char *, std::function<void(QProgressDialog &)>>> stops = {
        {"Cancel",
         [](QProgressDialog &progress) {
             auto *cancel = progress.findChild<QPushButton *>();
             ASSERT_NE(cancel, nullptr);
             EXPECT_EQ(cancel->text(), "Cancel");
             cancel->click();
         }},
        {"Escape",
         [](QProgressDialog &progress) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&progress, &escape);
         }},
        {"Escape on the window",
         [this](QProgressDialog &) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&window, &escape);
         }},
    };
    for (const auto &[how, stop] : stops) {
        SCOPED_TRACE(how);
        desktop.movieFiles.push_back(target);
        HoldAtStep hold([this] { return writing(); });
        window._ExportPalletMovie_Action();
        ASSERT_TRUE(hold.waitUntilHeld()) << ::testing::PrintToString(host.messages());
        QCoreApplication::processEvents();
        auto *progress = window.findChild<QProgressDialog *>("ExportProgress");
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        // The partly written movie stands beside the target meanwhile, and the window answers.
        EXPECT_EQ(filesIn(folder).size(), 2u);
        EXPECT_TRUE(window.working());
        bool answered = false;
        QTimer::singleShot(0, &window, [&answered] { answered = true; });
        EXPECT_TRUE(eventsUntil([&answered] { return answered; }));
        QImage shown(window.PalletDrawing()->size(), QImage::Format_ARGB32);
        window.PalletDrawing()->render(&shown);
        EXPECT_TRUE(window.FileOpen()->isEnabled());
        EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
        stop(*progress);
        ASSERT_TRUE(workEnds(window));
        EXPECT_TRUE(hold.stoppedWhileHeld());
        EXPECT_TRUE(host.messages().empty());
        EXPECT_TRUE(desktop.launched.empty());
        EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
        EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
        EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
        EXPECT_TRUE(window.pictureSharp());
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's old movie");
}

namespace {

struct StoppedWindowExport : Export, ::testing::WithParamInterface<StopCase>
{ };

} // namespace

TEST_P(StoppedWindowExport, AtAnyStepWritesNothingAndIsToldOnceUnlessCancelled)
{
    // Every stop must reach the export's job through every handler on its way: one that a
    // handler swallowed would write a movie, or say something else, or log. A pallet's boxes keep
    // the views they build, so each export takes a few steps fewer: the sweep goes on until an
    // export ends before its stop.
    const StopCase stopCase = GetParam();
    const std::string memory = WorkLimits::Stop(WorkLimits::Limit::Memory).message();
    const std::string target = folder + "/stopped.mov";
    const WorkLimits::Limit limit = limitOf(stopCase);
    const std::function<void()> then = userAtStop(stopCase, window, [this] {
        desktop.reports.push_back(report);
        window._FileOpen_Action();
    });
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        host.clear();
        desktop.launched.clear();
        bool stopped = false;
        {
            StopAtStep stop(k, limit, then);
            desktop.movieFiles.push_back(target);
            exportMovie();
            stopped = stop.stopped();
        }
        if (!stopped) {
            EXPECT_GT(k, 6);
            EXPECT_EQ(desktop.launched, std::vector<std::string> {target});
            fs::remove(target);
            break;
        }
        EXPECT_TRUE(desktop.launched.empty());
        EXPECT_TRUE(filesIn(folder).empty());
        EXPECT_FALSE(window.finalPallet.isNil());
        EXPECT_TRUE(window.pictureSharp());
        EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
        EXPECT_EQ(host.messages(),
                  stopCase == StopCase::Memory ? std::vector<std::string> {memory}
                                               : std::vector<std::string> {});
        EXPECT_TRUE(host.logLines().empty());
        if (testing::Test::HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Export, StoppedWindowExport,
                         ::testing::Values(StopCase::Memory, StopCase::Cancel,
                                           StopCase::MemoryThenEscape, StopCase::MemoryThenOpen),
                         [](const auto &info) { return stopCaseName(info.param); });

TEST_F(Export, ProgressShowsTheNewestCountOneUpdateAtATimeAndNoneOnceCancelled)
{
    const std::string target = folder + "/pallet.mov";
    desktop.movieFiles.push_back(target);
    // Held once writing starts, then again a few steps later. Meanwhile the window's thread runs
    // no events, so what the work posts for its progress waits.
    std::atomic<int> from {0};
    HoldAtStep hold([&] { return hold.steps() >= from && writing(); });
    window._ExportPalletMovie_Action();
    ASSERT_TRUE(hold.waitUntilHeld());
    QCoreApplication::processEvents();
    auto *progress = window.findChild<QProgressDialog *>("ExportProgress");
    ASSERT_NE(progress, nullptr);
    const int before = progress->value();
    ASSERT_LT(before + 20, progress->maximum());

    // Each entry of the design is a step, and moves the progress on: what reaches the window's
    // thread meanwhile is one update, of the newest count.
    struct CountCalls : QObject
    {
        bool eventFilter(QObject *, QEvent *event) override
        {
            calls += event->type() == QEvent::MetaCall;
            return false;
        }
        int calls = 0;
    } posted;
    from = hold.steps() + 8;
    hold.rearm();
    ASSERT_TRUE(hold.waitUntilHeldQuietly());
    qApp->installEventFilter(&posted);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&posted);
    EXPECT_EQ(posted.calls, 1);
    EXPECT_GT(progress->value(), before);

    // An update that waits when the user cancels does not bring the progress back.
    from = hold.steps() + 8;
    hold.rearm();
    ASSERT_TRUE(hold.waitUntilHeldQuietly());
    window.cancelWork();
    ASSERT_TRUE(workEnds(window));
    EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
    EXPECT_TRUE(filesIn(folder).empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Export, OpenDuringAnExportTakesItsPlaceAndClosesItsProgress)
{
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    desktop.movieFiles.push_back(target);
    HoldAtStep hold([this] { return writing(); });
    window._ExportPalletMovie_Action();
    ASSERT_TRUE(hold.waitUntilHeld());
    QCoreApplication::processEvents();
    ASSERT_NE(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);

    desktop.reports.push_back(report);
    window._FileOpen_Action();
    EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
    ASSERT_TRUE(workEnds(window));
    EXPECT_TRUE(hold.stoppedWhileHeld());
    EXPECT_EQ(window.findChild<QProgressDialog *>("ExportProgress"), nullptr);
    EXPECT_FALSE(window.finalPallet.isNil());
    EXPECT_TRUE(window.pictureSharp());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
}

TEST(WindowClosing, InsideTheMovieSettingsWakesTheWorkAndWritesNothing)
{
    // The settings run an event loop of their own, in which the window may go; they answer
    // after it has gone, into settings of their own.
    Deadline deadline(workDeadlineSeconds, "closing the window inside the movie's settings");
    Globals::setStandardColours();
    RecordingHost host;
    ScopedHost hostScope(&host);
    FakeDesktop desktop;
    const std::string folder = makeTempFolder();
    const std::string target = folder + "/kept.mov";
    std::ofstream(target) << "the user's old movie";
    struct Closing : CompressionDialog
    {
        bool choose(const std::vector<MovieEncoder> &offered,
                    CompressionSettings &settings) override
        {
            delete window;
            window = nullptr;
            settings.encoder = offered.front().name;
            settings.quality = 55;
            return true;
        }
        PalletWindow *window = nullptr;
    } closing;
    ScopedCompressionDialog dialogScope(&closing);
    closing.window = new PalletWindow(&desktop);
    desktop.reports.push_back(report);
    closing.window->_FileOpen_Action();
    ASSERT_TRUE(workEnds(*closing.window));
    ASSERT_FALSE(closing.window->finalPallet.isNil());

    desktop.movieFiles.push_back(target);
    closing.window->_ExportPalletMovie_Action();
    ASSERT_TRUE(eventsUntil([&closing] { return closing.window == nullptr; }));
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(desktop.launched.empty());
    EXPECT_EQ(filesIn(folder), std::vector<std::string> {"kept.mov"});
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's old movie");
    fs::remove_all(folder);
}
