#pragma once

// The one window: the loaded pallet painted on its canvas, File > "Open Input Data" and File >
// "Export..." > "Palletizing Movie".

#include "app/desktop.h"
#include "platform/host.h"
#include "platform/ref.h"

#include <QMainWindow>
#include <QWidget>
#include <optional>

class Graphics;
class MenuBar1;
class Pallet;
class PalletWindow;
class QAction;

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

private:
    PalletWindow *window_;
};

class PalletWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The desktop is not owned; null takes the Qt dialogs.
    explicit PalletWindow(Desktop *desktop = nullptr, QWidget *parent = nullptr);
    ~PalletWindow() override;

    // The pallet of the last report read; Nil before the first read and after a failed one.
    Ref<Pallet> finalPallet;

    PalletCanvas *PalletDrawing() const { return canvas_; }
    MenuBar1 *menuBar1() const { return menuBar_; }

    // The canvas's Paint event.
    void PalletDrawing_Paint(Graphics &g);
    // "Open Input Data"; True whenever it completes.
    bool _FileOpen_Action();
    // "Palletizing Movie"; True whenever it completes.
    bool _ExportPalletMovie_Action();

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

    bool exporting() const { return exporting_; }

private:
    void Layout();
    void CreateControls();
    void AddMenuHandlers();
    // The two commands are enabled when they can run: no export running, a report open to export.
    void updateCommands();
    // A report too large to draw is dropped as one that could not be read.
    void refuseTooLarge();

    // From the start of an open until the first paint after its read has ended: the open shows
    // one message at most.
    std::optional<OneMessage> opening_;
    bool reading_ = false;

    Desktop *desktop_;
    std::unique_ptr<Desktop> ownDesktop_;
    MenuBar1 *menuBar_ = nullptr;
    PalletCanvas *canvas_ = nullptr;
    bool exporting_ = false;
};
