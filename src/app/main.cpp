#include "app/app.h"
#include "app/pallet_window.h"

int main(int argc, char **argv)
{
    App app(argc, argv);
    app.makeWindow();
    // The colour table is filled before the event loop runs: no report can be read earlier.
    app.Event_Open();
    return app.exec();
}
