#include "app/pallet_window.h"

#include "app/canvas_picture.h"
#include "app/export_progress.h"
#include "app/menu_bar.h"
#include "app/unhandled.h"
#include "drawing/graphic_design.h"
#include "export/safe_movie_file.h"
#include "input/read_pallet.h"
#include "platform/host.h"
#include "platform/movie.h"
#include "platform/picture.h"
#include "platform/work_limits.h"
#include "records/pallet.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace {

// A redraw says what it does only once it takes this long: a quicker one would only flicker.
constexpr qint64 redrawQuietMs = 300;
// How often the canvas's word on the work under way is brought up to date.
constexpr int workTickMs = 100;

} // namespace

// --- canvas ---

PalletCanvas::PalletCanvas(PalletWindow *window)
    : QWidget(window)
    , window_(window)
{
    setObjectName("PalletDrawing");
    // EraseBackground: the paint covers the whole canvas itself, with the picture or the
    // background, so that nothing touches a new backing store before adviseHugePages has.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PalletCanvas::Refresh()
{
    ++refreshRequests;
    update();
}

void PalletCanvas::paintEvent(QPaintEvent *)
{
    adviseHugePages(*this);
    guarded([&] {
        QPainter painter(this);
        Graphics g(painter, width(), height());
        window_->PalletDrawing_Paint(g);
    });
}

void PalletCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!window_->cancelButton_)
        return; // still being made
    window_->showWork();
    // Resizes that come together are drawn once, at the last size.
    window_->resized_.start();
}

// --- window ---

PalletWindow::PalletWindow(Desktop *desktop, QWidget *parent)
    : QMainWindow(parent)
    , desktop_(desktop)
    , worker_(std::make_unique<WindowWorker>())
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

PalletWindow::~PalletWindow()
{
    // The work under way stops at its next step; the pallet goes on the worker, as it would. The
    // window lets go of it first, so that the worker's is always the last reference.
    worker_->cancelAll();
    std::shared_ptr<Pallet> held = finalPallet.shared();
    finalPallet = nullptr;
    worker_->release(std::move(held));
    worker_.reset();
    progress_.reset();
}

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
    // The canvas has its size from the start, shown or not: a report opened at once is drawn
    // at it.
    layout()->activate();

    // Shown on the canvas while work is under way.
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), canvas_);
    cancelButton_->setObjectName("CancelWork");
    cancelButton_->setFocusPolicy(Qt::NoFocus);
    cancelButton_->setCursor(Qt::ArrowCursor);
    cancelButton_->hide();
    connect(cancelButton_, &QPushButton::clicked, this,
            [this] { guarded([this] { cancelWork(); }); });
    // Escape stops the work wherever the keyboard is in the window, the menu bar after keyboard
    // navigation included; the rest of the time it is the focus's own key.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WindowShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, this, [this] { guarded([this] { cancelWork(); }); });
    menuBar_->installEventFilter(this);

    workTimer_.setInterval(workTickMs);
    connect(&workTimer_, &QTimer::timeout, this, [this] { showWork(); });
    resized_.setSingleShot(true);
    resized_.setInterval(0);
    connect(&resized_, &QTimer::timeout, this, [this] { guarded([this] { redrawIfNeeded(); }); });
    connect(worker_.get(), &WindowWorker::ended, this, [this] {
        guarded([this] {
            if (!working())
                redrawIfNeeded();
        });
    });
    // While a message or the movie's settings wait for the user, the canvas says nothing of the
    // work (its Cancel would stand beside theirs) and its count of seconds stands still: the
    // user's time is not the work's.
    connect(worker_.get(), &WindowWorker::waitsForUser, this, [this](bool waiting) {
        const double now = WorkLimits::now().wall;
        if (waiting && userWaits_++ == 0) {
            waitStart_ = now;
            workTimer_.stop();
        } else if (!waiting && --userWaits_ == 0) {
            taskStart_ += now - waitStart_;
            if (task_ != Task::None)
                workTimer_.start();
        }
        showWork();
    });
}

void PalletWindow::AddMenuHandlers()
{
    connect(FileOpen(), &QAction::triggered, this,
            [this] { guarded([this] { _FileOpen_Action(); }); });
    connect(ExportPalletMovie(), &QAction::triggered, this,
            [this] { guarded([this] { _ExportPalletMovie_Action(); }); });
    // Quitting closes the window, and closing the window ends the application; the work under
    // way stops as the window goes.
    connect(FileQuit(), &QAction::triggered, this, &QWidget::close);
}

void PalletWindow::updateCommands()
{
    FileOpen()->setEnabled(true);
    ExportPalletMovie()->setEnabled(!finalPallet.isNil() && task_ != Task::Exporting);
}

QSize PalletWindow::canvasPixels() const
{
    return shapeOf(*canvas_).pixels();
}

bool PalletWindow::pictureSharp() const
{
    return !picture_.isNull() && picture_.size() == canvasPixels();
}

bool PalletWindow::working() const
{
    // A resize not yet taken up counts: it may draw again.
    return task_ != Task::None || worker_->pending() > 0 || resized_.isActive();
}

void PalletWindow::waitForWork()
{
    while (working())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool PalletWindow::waitForWork(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (working()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                        int(std::min<int64_t>(left.count(), 50)));
    }
    return true;
}

void PalletWindow::PalletDrawing_Paint(Graphics &g)
{
    // A repaint copies the last finished picture; it never draws the pallet.
    QPainter &painter = g.painter();
    const QRect canvas(0, 0, g.Width(), g.Height());
    const QColor background = shapeOf(*canvas_).background;
    if (picture_.isNull()) {
        painter.fillRect(canvas, background);
    } else {
        if (pictureSharp()) {
            painter.drawImage(QPoint(0, 0), picture_);
        } else {
            // Until it is drawn again at this size: the last picture, scaled to fit, centred.
            const QSizeF shown = (QSizeF(picture_.size()) / picture_.devicePixelRatio())
                                     .scaled(QSizeF(g.Width(), g.Height()), Qt::KeepAspectRatio);
            const QRectF where(
                QPointF((g.Width() - shown.width()) / 2, (g.Height() - shown.height()) / 2), shown);
            painter.fillRect(canvas, background);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(where, picture_);
            painter.restore();
        }
    }
    const QString text = workText();
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRoundedRect(workPanel_, 6, 6);
    painter.setPen(canvas_->palette().color(QPalette::WindowText));
    painter.setFont(canvas_->font());
    painter.drawText(workLine_, Qt::AlignCenter, text);
    painter.restore();
}

QString PalletWindow::workText() const
{
    if (task_ == Task::None || userWaits_ > 0)
        return QString();
    const auto ms = qint64((WorkLimits::now().wall - taskStart_) * 1000);
    if (task_ == Task::Drawing && ms < redrawQuietMs)
        return QString();
    // Once the movie's frames are written, its progress says what the window does.
    if (task_ == Task::Exporting && progress_)
        return QString();
    return taskText_ + QStringLiteral(" ") + QString::number(ms / 1000) + QStringLiteral(" s");
}

void PalletWindow::showWork()
{
    const QString text = workText();
    const QRect before = workPanel_;
    if (text.isEmpty()) {
        workPanel_ = QRect();
        cancelButton_->hide();
        canvas_->unsetCursor();
    } else {
        // The text over the Cancel button, in a panel in the middle of the canvas.
        const QFontMetrics metrics(canvas_->font());
        const QSize button = cancelButton_->sizeHint();
        const int margin = 12;
        // Wide enough for the text at any count of seconds, so that it does not jump.
        const int line = metrics.horizontalAdvance(taskText_ + QStringLiteral(" 0000 s"));
        const QSize panel(std::max(line, button.width()) + 2 * margin,
                          metrics.height() + button.height() + 3 * margin);
        workPanel_ = QRect(QPoint((canvas_->width() - panel.width()) / 2,
                                  (canvas_->height() - panel.height()) / 2),
                           panel);
        workLine_ = QRect(workPanel_.left() + margin, workPanel_.top() + margin,
                          workPanel_.width() - 2 * margin, metrics.height());
        cancelButton_->setGeometry(QRect(
            QPoint(workPanel_.center().x() - button.width() / 2, workLine_.bottom() + margin + 1),
            button));
        cancelButton_->show();
        canvas_->setCursor(Qt::BusyCursor);
    }
    canvas_->update(before.united(workPanel_));
}

void PalletWindow::begin(Task task, const QString &text,
                         std::shared_ptr<WindowWorker::Ticket> ticket)
{
    task_ = task;
    ticket_ = std::move(ticket);
    taskText_ = text;
    taskStart_ = waitStart_ = WorkLimits::now().wall;
    if (userWaits_ == 0)
        workTimer_.start();
    escape_->setEnabled(true);
    showWork();
    updateCommands();
}

void PalletWindow::end()
{
    task_ = Task::None;
    ticket_ = nullptr;
    workTimer_.stop();
    escape_->setEnabled(false);
    showWork();
    updateCommands();
}

void PalletWindow::cancelWork()
{
    if (task_ == Task::None)
        return;
    worker_->cancelAll();
    // A drawing cancelled is not made again until the canvas changes size.
    if (task_ == Task::Drawing)
        givenUp_ = redrawing_;
    closeProgress();
    end();
    redrawIfNeeded();
}

void PalletWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape that reaches the window while its shortcut is not in effect (another window of ours
    // counts as active) stops the work all the same.
    if (event->key() == Qt::Key_Escape && task_ != Task::None) {
        guarded([this] { cancelWork(); });
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool PalletWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A menu bar still marking a title after keyboard navigation claims Escape for itself; while
    // work is under way the window's shortcut has it.
    if (watched == menuBar_ && event->type() == QEvent::ShortcutOverride && task_ != Task::None) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void PalletWindow::redrawIfNeeded()
{
    if (finalPallet.isNil() || task_ == Task::Opening || task_ == Task::Exporting)
        return;
    const QSize size = canvasPixels();
    if (pictureSharp()) {
        // Back at the picture's size: a redraw for another size is no longer wanted.
        if (task_ == Task::Drawing) {
            worker_->cancelAll();
            end();
        }
        return;
    }
    if (size == givenUp_ || (task_ == Task::Drawing && size == redrawing_))
        return;
    startRedraw();
}

void PalletWindow::startRedraw()
{
    const CanvasShape canvas = shapeOf(*canvas_);
    redrawing_ = canvas.pixels();
    auto drawn = std::make_shared<QImage>();
    auto ticket = worker_->start(
        [pallet = finalPallet, canvas, drawn](const std::shared_ptr<WindowWorker::Ticket> &ticket) {
            try {
                WorkLimits::Meter meter({}, {.timed = true, .cancelled = &ticket->cancelled});
                *drawn = drawPicture(pallet, canvas);
            } catch (const WorkLimits::Stop &) {
                // A picture once shown is kept: a redraw past a limit is dropped without a word.
                *drawn = QImage();
            }
        },
        [this, drawn] {
            if (drawn->isNull())
                givenUp_ = redrawing_;
            else
                picture_ = *drawn;
            end();
            canvas_->Refresh();
        });
    begin(Task::Drawing, QStringLiteral("Drawing..."), std::move(ticket));
}

void PalletWindow::closeProgress()
{
    if (!progress_)
        return;
    progress_->disconnect(this);
    progress_.reset();
}

bool PalletWindow::_FileOpen_Action()
{
    const std::optional<std::string> chosen = desktop_->chooseReport(this);
    if (!chosen)
        return true;
    // The new report takes the place of whatever work was under way, and the pallet before goes
    // at once: the canvas is blank until the new one is drawn, and stays blank when it cannot be.
    // It is released on the worker before the read, so that the new report's memory is measured
    // without it.
    closeProgress();
    std::shared_ptr<Pallet> before = finalPallet.shared();
    finalPallet = nullptr;
    picture_ = QImage();
    givenUp_ = QSize();
    canvas_->Refresh();

    const CanvasShape canvas = shapeOf(*canvas_);
    struct Opened
    {
        Ref<Pallet> pallet;
        QImage picture;
    };
    auto opened = std::make_shared<Opened>();
    // The job reaches the window only through calls the worker makes on the window's thread.
    WindowWorker *worker = worker_.get();
    auto ticket = worker_->start(
        [this, worker, path = *chosen, before = std::move(before), canvas,
         opened](const std::shared_ptr<WindowWorker::Ticket> &ticket) mutable {
            if (before) {
                before = nullptr;
                WorkLimits::releaseFreedMemory();
            }
            Ref<Pallet> pallet;
            {
                // The read and the first drawing are one piece of work, held to the limits as
                // one, and show one message at most, and why they stopped if they did.
                WorkLimits::Meter meter({}, {.timed = true, .cancelled = &ticket->cancelled});
                OneMessage once;
                try {
                    pallet = Globals::readPallet(FolderItem(path), 0);
                    if (pallet) {
                        worker->post([this, ticket] {
                            if (ticket == ticket_) {
                                taskText_ = QStringLiteral("Drawing...");
                                showWork();
                            }
                        });
                        opened->picture = drawPicture(pallet, canvas);
                        if (opened->picture.isNull())
                            pallet = nullptr;
                    }
                } catch (const WorkLimits::Stop &stop) {
                    pallet = nullptr;
                    if (!stop.cancelled())
                        OutcomeBox(stop.message());
                }
            }
            if (!pallet)
                worker->giveBackMemory();
            opened->pallet = std::move(pallet);
        },
        [this, opened] {
            finalPallet = opened->pallet;
            picture_ = opened->picture;
            end();
            canvas_->Refresh();
            redrawIfNeeded();
        });
    begin(Task::Opening, QStringLiteral("Reading the report..."), std::move(ticket));
    return true;
}

bool PalletWindow::_ExportPalletMovie_Action()
{
    if (finalPallet.isNil() || exporting())
        return true;
    if (!MovieFacilityAvailable()) {
        Beep();
        MsgBox("No movie encoder is available. Please install the FFmpeg codec libraries.");
        return true;
    }
    const std::optional<std::string> chosen = desktop_->chooseMovieFile(this);
    if (!chosen)
        return true;

    // The frames are the canvas's size.
    const int32_t width = canvas_->width();
    const int32_t height = canvas_->height();
    auto written = std::make_shared<bool>(false);
    WindowWorker *worker = worker_.get();
    auto ticket = worker_->start(
        [this, worker, pallet = finalPallet, target = *chosen, width, height,
         written](const std::shared_ptr<WindowWorker::Ticket> &ticket) {
            // Held to the memory limit; not to the time limit: the user sees the progress and can
            // stop it.
            try {
                WorkLimits::Meter meter({}, {.timed = false, .cancelled = &ticket->cancelled});
                try {
                    pallet->fullPallet(0, false);
                    const Ref<GraphicDesign> design = pallet->disenho.at(0);
                    const int32_t entries = design ? int32_t(design->elements.size()) : 0;
                    const auto bar = makeRef<WorkerProgress>(
                        *worker,
                        [this, ticket](int32_t value, int32_t maximum) {
                            if (ticket == ticket_)
                                showProgress(value, maximum);
                        },
                        entries);
                    *written = writeMovieFile(FolderItem(target), [&](const FolderItem &file) {
                        return pallet->createMovie(file, width, height, 0, Ref<ProgressBar>(bar));
                    });
                } catch (const WorkLimits::Stop &) {
                    // What the export composed goes; the picture and its pallet stay.
                    pallet->disenho.at(0) = nullptr;
                    throw;
                }
            } catch (const WorkLimits::Stop &stop) {
                // The partly written file is gone; a cancel says nothing.
                if (!stop.cancelled())
                    MsgBox(stop.message());
            }
            // What the encoder and the frames took goes back to the system, as after an open.
            worker->giveBackMemory();
        },
        [this, written, target = *chosen] {
            closeProgress();
            end();
            if (*written)
                desktop_->launch(target);
            redrawIfNeeded();
        });
    begin(Task::Exporting, QStringLiteral("Preparing the movie..."), std::move(ticket));
    return true;
}

void PalletWindow::showProgress(int32_t value, int32_t maximum)
{
    if (!progress_) {
        progress_ = makeProgressDialog(
            this, maximum, [this] { worker_->cancelAll(); },
            [this] { guarded([this] { cancelWork(); }); });
        progress_->show();
        showWork();
    }
    progress_->setMaximum(maximum);
    progress_->setValue(value);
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
