#pragma once

// The one window: the loaded pallet drawn on its canvas, File > "Open Input Data" and File >
// "Export..." > "Palletizing Movie". The window never waits for the records: reading a report,
// drawing its picture and writing its movie run on a worker (window_worker.h); the canvas shows
// the last finished picture, says what the worker is doing meanwhile, and Escape or its Cancel
// button stops it.

#include "app/desktop.h"
#include "app/window_worker.h"
#include "platform/ref.h"

#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

class Graphics;
class MenuBar1;
class Pallet;
class PalletWindow;
class QAction;
class QProgressDialog;
class QPushButton;
class QShortcut;

// The canvas "PalletDrawing": fills the window and paints through the window's paint handler.
class PalletCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit PalletCanvas(PalletWindow *window);

    // Asks for a repaint (the framework's Refresh).
    void Refresh();
    int refreshRequests = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PalletWindow *window_;
};

class PalletWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The desktop is not owned; null takes the Qt dialogs.
    explicit PalletWindow(Desktop *desktop = nullptr, QWidget *parent = nullptr);
    // Stops the work under way and waits for it to end (within a second).
    ~PalletWindow() override;

    // The pallet of the last report read and drawn; Nil before the first, after a failed or
    // cancelled open and from the moment an open begins.
    Ref<Pallet> finalPallet;

    PalletCanvas *PalletDrawing() const { return canvas_; }
    MenuBar1 *menuBar1() const { return menuBar_; }

    // The canvas's Paint event: the last finished picture, scaled to the canvas while it is
    // drawn again at the canvas's size, and what the window is doing. It never draws the pallet.
    void PalletDrawing_Paint(Graphics &g);
    // "Open Input Data": the report chosen is read and drawn off the window's thread. True
    // whenever it completes.
    bool _FileOpen_Action();
    // "Palletizing Movie": after the save dialog the movie is written off the window's thread.
    // True whenever it completes.
    bool _ExportPalletMovie_Action();

    // The last finished picture of the pallet, in device pixels (null when none).
    const QImage &picture() const { return picture_; }
    // Whether that picture was drawn at the canvas's present size.
    bool pictureSharp() const;
    // Whether work is under way or queued.
    bool working() const;
    // Runs the event loop until no work is under way or queued (for tests and tools that drive
    // the window).
    void waitForWork();
    // The same for at most `ms` milliseconds: false when work is still under way then.
    bool waitForWork(int ms);
    // What Escape and the Cancel button do: stops the work under way.
    void cancelWork();
    // What the canvas says the window is doing ("Reading the report... 2 s"), empty when it
    // says nothing: also while the work waits for the user (a message, the movie's settings).
    QString workText() const;

    // The menu items by name.
    QAction *EditMenu() const;
    QAction *EditSelectAll() const;
    QAction *UntitledMenu0() const;
    QAction *EditClear() const;
    QAction *EditPaste() const;
    QAction *EditCopy() const;
    QAction *EditCut() const;
    QAction *UntitledMenu1() const;
    QAction *EditUndo() const;
    QAction *FileMenu() const;
    QAction *FileQuit() const;
    QAction *UntitledSeparator0() const;
    QAction *FileExport() const;
    QAction *ExportPalletMovie() const;
    QAction *UntitledSeparator() const;
    QAction *FileOpen() const;

    bool exporting() const { return task_ == Task::Exporting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class PalletCanvas;
    enum class Task { None, Opening, Drawing, Exporting };

    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    // The two commands are enabled when they can run: a report open to export, no export
    // running.
    void updateCommands();

    // The canvas's size in device pixels, what a picture is drawn at.
    QSize canvasPixels() const;
    // A job of the worker begins; `text` is what the canvas says meanwhile.
    void begin(Task task, const QString &text, std::shared_ptr<WindowWorker::Ticket> ticket);
    // The job of this ticket ended (its end applied, or given up).
    void end();
    bool current(const std::shared_ptr<WindowWorker::Ticket> &ticket) const
    {
        return ticket && ticket == ticket_;
    }
    // Draws the picture again at the canvas's size when it is not drawn at it and no other
    // work stands in the way.
    void redrawIfNeeded();
    void startRedraw();
    // Updates what the canvas says about the work under way.
    void showWork();
    // The export's progress dialog, made at its first step.
    void showProgress(int32_t value, int32_t maximum);
    void closeProgress();

    Desktop *desktop_;
    std::unique_ptr<Desktop> ownDesktop_;
    MenuBar1 *menuBar_ = nullptr;
    PalletCanvas *canvas_ = nullptr;
    QPushButton *cancelButton_ = nullptr;
    // Escape, wherever the keyboard is in the window, while work is under way.
    QShortcut *escape_ = nullptr;
    std::unique_ptr<QProgressDialog> progress_;

    QImage picture_;
    // A canvas size whose drawing was cancelled or passed a limit: not tried again until the
    // canvas changes.
    QSize givenUp_;
    // The size the running redraw draws at.
    QSize redrawing_;

    Task task_ = Task::None;
    std::shared_ptr<WindowWorker::Ticket> ticket_;
    QString taskText_;
    // Calls of the work that wait for the user now.
    int userWaits_ = 0;
    // When the work under way began, moved on by the time it waited for the user, and when the
    // wait under way began (seconds of WorkLimits::now's wall clock).
    double taskStart_ = 0;
    double waitStart_ = 0;
    QTimer workTimer_;
    // Where the canvas says what the window does, and its line of text.
    QRect workPanel_;
    QRect workLine_;
    QTimer resized_;
    // Last, so that it ends (and its jobs with it) before anything it calls back into goes.
    std::unique_ptr<WindowWorker> worker_;
};
