#include "app/menu_bar.h"
#include "app/pallet_window.h"
#include "app/unhandled.h"
#include "app_test_support.h"
#include "input/colour_table.h"
#include "platform/gui_context.h"
#include "platform/host.h"
#include "platform/work_limits.h"
#include "records/pallet.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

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

struct Window : ::testing::Test
{
    RecordingHost host;
    ScopedHost scope {&host};
    FakeDesktop desktop;
    PalletWindow window {&desktop};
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

TEST_F(Window, OpeningAReportSetsThePalletAndRepaints)
{
    Globals::setStandardColours();
    desktop.reports.push_back(fixtures + "/movie/six_boxes.xml");
    EXPECT_TRUE(window._FileOpen_Action());
    ASSERT_FALSE(window.finalPallet.isNil());
    EXPECT_EQ(window.finalPallet->caixa.size(), 6u);
    EXPECT_EQ(window.PalletDrawing()->refreshRequests, 1);
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
    EXPECT_TRUE(host.messages().empty());

    // The canvas then paints the pallet without a message.
    QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    window.PalletDrawing()->render(&image);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_NE(image.pixel(300, 200), qRgb(255, 255, 255));
}

TEST_F(Window, RefusedReportClearsThePalletRepaintsAndIsToldOnce)
{
    window.finalPallet = makeRef<Pallet>();
    const std::string refused = fixtures + "/movie/not_a_report.txt";
    desktop.reports.push_back(refused);
    EXPECT_TRUE(window._FileOpen_Action());
    EXPECT_TRUE(window.finalPallet.isNil());
    EXPECT_EQ(window.PalletDrawing()->refreshRequests, 1);
    EXPECT_EQ(host.messages(),
              std::vector<std::string> {"Invalid input data file. Please try another one."});
    EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
}

TEST_F(Window, OpeningAReportShowsOneMessageForItsReadAndFirstPaint)
{
    // The case fails to draw its packages when it is read, and each placed copy that builds its
    // own views fails again when the pallet is first painted. A message box repaints the canvas
    // while it is open: that paint does not end the open.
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
    auto openAndPaint = [&] {
        desktop.reports.push_back(report);
        EXPECT_TRUE(window._FileOpen_Action());
        ASSERT_FALSE(window.finalPallet.isNil());
        QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
        window.PalletDrawing()->render(&image);
    };
    openAndPaint();
    EXPECT_EQ(repainting.messages(), std::vector<std::string> {failed});
    EXPECT_EQ(repainting.logLines(), std::vector<std::string> {failed});

    // The next open has a message of its own; later paints of the same pallet show none.
    openAndPaint();
    EXPECT_EQ(repainting.messages(), (std::vector<std::string> {failed, failed}));
    QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
    window.PalletDrawing()->render(&image);
    EXPECT_EQ(repainting.messages().size(), 2u);
    // After the open, a message is shown as usual.
    MsgBox("later");
    EXPECT_EQ(repainting.messages().back(), "later");
}

TEST_F(Window, AReportTooLargeForItsFirstPaintIsDroppedWithOneMessage)
{
    Globals::setStandardColours();
    auto paint = [this] {
        QImage image(window.PalletDrawing()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        window.PalletDrawing()->render(&image);
        return image;
    };
    // Only the canvas's background.
    auto blank = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
        return true;
    };
    const std::string report = fixtures + "/movie/six_boxes.xml";
    desktop.reports.push_back(report);
    EXPECT_TRUE(window._FileOpen_Action());
    ASSERT_FALSE(window.finalPallet.isNil());
    const std::weak_ptr<Pallet> opened = window.finalPallet.shared();
    {
        // Past the memory limit as soon as the first paint begins.
        WorkLimits::ScopedLimits tiny({10, 2, 1 << 20});
        paint();
        EXPECT_EQ(host.messages(),
                  std::vector<std::string> {WorkLimits::Stop(WorkLimits::Limit::Memory).message()});
    }
    // Dropped as a report that could not be read: nothing left of it, nothing to export, and
    // the canvas painted again, blank.
    EXPECT_TRUE(window.finalPallet.isNil());
    EXPECT_TRUE(opened.expired());
    EXPECT_FALSE(window.ExportPalletMovie()->isEnabled());
    EXPECT_EQ(window.PalletDrawing()->refreshRequests, 2);
    EXPECT_TRUE(blank(paint()));

    // The window works on: the next report opens and paints.
    desktop.reports.push_back(report);
    EXPECT_TRUE(window._FileOpen_Action());
    EXPECT_FALSE(blank(paint()));
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(window.ExportPalletMovie()->isEnabled());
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
