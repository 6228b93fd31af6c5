/*
 * Builds the File and Edit menus, giving every menu, item and separator an object name so that the
 * window finds them through item() instead of keeping pointers. The constructor's order of calls
 * sets the menus' order, File first.
 */
#include "app/menu_bar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

QMenu *newMenu(QMenuBar *bar, const char *name, const char *text)
{
    QMenu *menu = bar->addMenu(QString::fromUtf8(text));
    menu->setObjectName(name);
    // The menu's action gets the same name, so item() finds a menu by it as well as by its title.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const char *text, QKeySequence shortcut = {})
{
    QAction *action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    // An empty sequence leaves the item without a shortcut.
    action->setShortcut(shortcut);
    return action;
}

void newSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(name);
}

} // namespace

MenuBar1::MenuBar1(QWidget *parent)
    : QMenuBar(parent)
{
    setObjectName("MenuBar1");
    Untitled0();
    Untitled1();
}

QAction *MenuBar1::item(const char *name) const
{
    // Only QActions match, so a menu and its action can share a name; null when nothing has it.
    return findChild<QAction *>(QString::fromUtf8(name));
}

void MenuBar1::Untitled0()
{
    QMenu *file = newMenu(this, "FileMenu", "&File");
    addItem(file, "FileOpen", "Open Input Data", QKeySequence(Qt::CTRL | Qt::Key_O));
    newSeparator(file, "UntitledSeparator");
    QMenu *exportMenu = file->addMenu(QStringLiteral("Export..."));
    exportMenu->setObjectName("FileExport");
    exportMenu->menuAction()->setObjectName("FileExport");
    addItem(exportMenu, "ExportPalletMovie", "Palletizing Movie",
            QKeySequence(Qt::CTRL | Qt::Key_M));
    newSeparator(file, "UntitledSeparator0");
    QAction *quit = addItem(file, "FileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    // With QuitRole the platform may move the item into its application menu where it has one, as
    // macOS does.
    quit->setMenuRole(QAction::QuitRole);
}

void MenuBar1::Untitled1()
{
    QMenu *edit = newMenu(this, "EditMenu", "&Edit");
    // The system handles none of the Edit items; they are shown, but disabled.
    const auto inert = [edit](const char *name, const char *text, QKeySequence shortcut = {}) {
        addItem(edit, name, text, shortcut)->setEnabled(false);
    };
    inert("EditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Separators are actions too, so item() finds them by name like any item.
    newSeparator(edit, "UntitledMenu1");
    inert("EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    inert("EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    inert("EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    inert("EditClear", "&Delete");
    newSeparator(edit, "UntitledMenu0");
    inert("EditSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));
}
