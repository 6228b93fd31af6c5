/*
 * Returns whether a QGuiApplication exists, making one on first need when no application object
 * does.
 */
#include "platform/gui_context.h"

#include <QGuiApplication>

bool ensureGuiContext()
{
    if (QCoreApplication::instance())
        return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, as the application keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "pallet";
    static char *argv[] = {name, nullptr};
    // Kept for the life of the process.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    return app != nullptr;
}
