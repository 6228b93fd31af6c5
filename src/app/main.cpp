#include "app/app.h"
#include "app/pallet_window.h"
#include "app/unhandled.h"

int main(int argc, char **argv)
{
    App app(argc, argv);
    try {
        app.makeWindow();
        // The colour table is filled before the event loop runs: no report can be read earlier.
        app.Event_Open();
    } catch (...) {
        // Without its window the application cannot run; it says why and ends.
        reportUnhandledException(std::current_exception());
        return 1;
    }
    return app.exec();
}
