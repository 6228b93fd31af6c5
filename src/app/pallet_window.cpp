#include "app/pallet_window.h"

#include "app/menu_bar.h"
#include "app/qt_host.h"
#include "app/unhandled.h"
#include "drawing/graphic_design.h"
#include "export/safe_movie_file.h"
#include "input/read_pallet.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/progress_bar.h"
#include "platform/work_limits.h"
#include "records/pallet.h"
#include "render/pallet/draw_pallet.h"

#include <QAction>
#include <QPainter>
#include <QProgressDialog>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// The export's progress: one step per element entry of the design. It appears with the first
// step, once the movie is being written: not behind the compression settings, before the user
// has chosen anything.
class ExportProgress : public ProgressBar
{
public:
    ExportProgress(QWidget *parent, int32_t entries)
        : parent_(parent)
    {
        setMaximum(std::max(entries, 1));
    }

protected:
    void changed() override
    {
        if (!dialog_ && Value() <= 0)
            return;
        if (!dialog_)
            show();
        dialog_->setValue(std::clamp(Value(), 0, Maximum()));
    }

private:
    void show()
    {
        const QString title = QStringLiteral("Palletizing Movie");
        QProgressDialog &d = dialog_.emplace(QStringLiteral("Writing the palletizing movie..."),
                                             QString(), 0, Maximum(), parent_);
        d.setObjectName("ExportProgress");
        d.setWindowTitle(title);
        d.setCancelButton(nullptr);
        // Not modal: a modal dialog would handle user input inside setValue.
        d.setWindowModality(Qt::NonModal);
        d.setMinimumDuration(0);
        d.setAutoClose(false);
        d.setAutoReset(false);
        // Wide enough that a window frame shows the whole title beside its buttons.
        constexpr int frameButtons = 160;
        d.setMinimumWidth(std::max(d.sizeHint().width(),
                                   d.fontMetrics().horizontalAdvance(title) + frameButtons));
        d.show();
    }

    QWidget *parent_;
    std::optional<QProgressDialog> dialog_;
};

// Installs the paint or export scope when the running host is the Qt one.
QtHost *qtHost()
{
    return dynamic_cast<QtHost *>(&host());
}

} // namespace

// --- canvas ---

PalletCanvas::PalletCanvas(PalletWindow *window)
    : QWidget(window)
    , window_(window)
{
    setObjectName("PalletDrawing");
    setAutoFillBackground(true); // EraseBackground
    setFocusPolicy(Qt::NoFocus);
}

void PalletCanvas::Refresh()
{
    ++refreshRequests;
    update();
}

void PalletCanvas::paintEvent(QPaintEvent *)
{
    std::optional<QtHost::PaintScope> scope;
    if (QtHost *h = qtHost())
        scope.emplace(*h);
    guarded([&] {
        QPainter painter(this);
        Graphics g(painter, width(), height());
        window_->PalletDrawing_Paint(g);
    });
}

// --- window ---

PalletWindow::PalletWindow(Desktop *desktop, QWidget *parent)
    : QMainWindow(parent)
    , desktop_(desktop)
{
    if (!desktop_) {
        ownDesktop_ = std::make_unique<QtDesktop>();
        desktop_ = ownDesktop_.get();
    }
    Layout();
    CreateControls();
    AddMenuHandlers();
    updateCommands();
}

PalletWindow::~PalletWindow() = default;

void PalletWindow::Layout()
{
    setObjectName("PalletWindow");
    menuBar_ = new MenuBar1(this);
    setMenuBar(menuBar_);
    setWindowTitle(QStringLiteral("Pallet Drawing"));
    // A document window without a maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

void PalletWindow::CreateControls()
{
    canvas_ = new PalletCanvas(this);
    // The canvas is 600 by 400 at start and at least 64 by 64; the menu bar sits above it.
    canvas_->setMinimumSize(64, 64);
    canvas_->setMaximumSize(32000, 32000);
    setCentralWidget(canvas_);
    resize(600, 400 + menuBar_->sizeHint().height());
}

void PalletWindow::AddMenuHandlers()
{
    connect(FileOpen(), &QAction::triggered, this,
            [this] { guarded([this] { _FileOpen_Action(); }); });
    connect(ExportPalletMovie(), &QAction::triggered, this,
            [this] { guarded([this] { _ExportPalletMovie_Action(); }); });
    // Quitting closes the window, and closing the window ends the application.
    connect(FileQuit(), &QAction::triggered, this, &QWidget::close);
}

void PalletWindow::updateCommands()
{
    FileOpen()->setEnabled(!exporting_);
    ExportPalletMovie()->setEnabled(!exporting_ && !finalPallet.isNil());
}

void PalletWindow::PalletDrawing_Paint(Graphics &g)
{
    // A message box opened while a report is read repaints the canvas with the pallet before:
    // only the paint after the read ends the open.
    struct EndOpening
    {
        PalletWindow &w;
        ~EndOpening()
        {
            if (!w.reading_)
                w.opening_.reset();
        }
    } endOpening {*this};
    if (finalPallet.isNil())
        return;
    try {
        if (!Drafting::drawNewPallet(g, finalPallet, finalPallet->boxperheight, 0))
            refuseTooLarge();
    } catch (const std::out_of_range &) {
        MsgBox("Crashed when drawing a pallet");
    }
}

void PalletWindow::refuseTooLarge()
{
    // As for a report that could not be read: no pallet, a blank canvas, nothing to export.
    finalPallet = nullptr;
    WorkLimits::releaseFreedMemory();
    canvas_->Refresh();
    updateCommands();
}

bool PalletWindow::_FileOpen_Action()
{
    const std::optional<std::string> chosen = desktop_->chooseReport(this);
    if (!chosen)
        return true;
    opening_.reset();
    opening_.emplace();
    // Whatever the reader gives replaces the pallet, and the canvas is repainted either way: a
    // failed read leaves a blank canvas, not the drawing of the report before. The pallet before
    // goes first, so that the new report's memory is measured without it.
    finalPallet = nullptr;
    WorkLimits::releaseFreedMemory();
    {
        struct Reading
        {
            bool &flag;
            explicit Reading(bool &f)
                : flag(f)
            {
                flag = true;
            }
            ~Reading() { flag = false; }
        } reading {reading_};
        finalPallet = Globals::readPallet(FolderItem(*chosen), 0);
    }
    if (!finalPallet)
        WorkLimits::releaseFreedMemory();
    canvas_->Refresh();
    updateCommands();
    return true;
}

bool PalletWindow::_ExportPalletMovie_Action()
{
    if (finalPallet.isNil() || exporting_)
        return true;
    // An open whose first paint never came (a hidden window) ends here: the export's messages
    // are its own.
    opening_.reset();
    if (!MovieFacilityAvailable()) {
        Beep();
        MsgBox("No movie encoder is available. Please install the FFmpeg codec libraries.");
        return true;
    }
    const std::optional<std::string> chosen = desktop_->chooseMovieFile(this);
    if (!chosen)
        return true;

    // Held here, so the pallet lives through the export whatever happens to the window's.
    Ref<Pallet> pallet = finalPallet;
    try {
        pallet->fullPallet(0, false);
    } catch (const WorkLimits::Stop &stop) {
        pallet = nullptr;
        refuseTooLarge();
        MsgBox(stop.message());
        return true;
    }
    const int32_t width = canvas_->width();
    const int32_t height = canvas_->height();
    const Ref<GraphicDesign> design = pallet->disenho.at(0);
    const int32_t entries = design ? int32_t(design->elements.size()) : 0;

    struct Running
    {
        PalletWindow &w;
        std::optional<QtHost::ExportScope> scope;
        explicit Running(PalletWindow &window)
            : w(window)
        {
            w.exporting_ = true;
            w.updateCommands();
            if (QtHost *h = qtHost())
                scope.emplace(*h);
        }
        ~Running()
        {
            scope.reset();
            w.exporting_ = false;
            w.updateCommands();
        }
    } running(*this);

    bool written = false;
    {
        const auto bar = makeRef<ExportProgress>(this, entries);
        written = writeMovieFile(FolderItem(*chosen), [&](const FolderItem &file) {
            return pallet->createMovie(file, width, height, 0, Ref<ProgressBar>(bar));
        });
    }
    if (written)
        desktop_->launch(*chosen);
    return true;
}

QAction *PalletWindow::EditMenu() const
{
    return menuBar_->item("EditMenu");
}
QAction *PalletWindow::EditSelectAll() const
{
    return menuBar_->item("EditSelectAll");
}
QAction *PalletWindow::UntitledMenu0() const
{
    return menuBar_->item("UntitledMenu0");
}
QAction *PalletWindow::EditClear() const
{
    return menuBar_->item("EditClear");
}
QAction *PalletWindow::EditPaste() const
{
    return menuBar_->item("EditPaste");
}
QAction *PalletWindow::EditCopy() const
{
    return menuBar_->item("EditCopy");
}
QAction *PalletWindow::EditCut() const
{
    return menuBar_->item("EditCut");
}
QAction *PalletWindow::UntitledMenu1() const
{
    return menuBar_->item("UntitledMenu1");
}
QAction *PalletWindow::EditUndo() const
{
    return menuBar_->item("EditUndo");
}
QAction *PalletWindow::FileMenu() const
{
    return menuBar_->item("FileMenu");
}
QAction *PalletWindow::FileQuit() const
{
    return menuBar_->item("FileQuit");
}
QAction *PalletWindow::UntitledSeparator0() const
{
    return menuBar_->item("UntitledSeparator0");
}
QAction *PalletWindow::FileExport() const
{
    return menuBar_->item("FileExport");
}
QAction *PalletWindow::ExportPalletMovie() const
{
    return menuBar_->item("ExportPalletMovie");
}
QAction *PalletWindow::UntitledSeparator() const
{
    return menuBar_->item("UntitledSeparator");
}
QAction *PalletWindow::FileOpen() const
{
    return menuBar_->item("FileOpen");
}
