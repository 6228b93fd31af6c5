#pragma once

// The one menu bar: File and Edit. Items are found by name (QObject::objectName) through the tree.

#include <QMenuBar>

class QAction;

class MenuBar1 : public QMenuBar
{
    Q_OBJECT
public:
    explicit MenuBar1(QWidget *parent = nullptr);

    // The item (or the action of the menu) of that name, null when there is none.
    QAction *item(const char *name) const;

private:
    // Builds the File menu.
    void Untitled0();
    // Builds the Edit menu.
    void Untitled1();
};
