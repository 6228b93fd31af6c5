#include "records/box.h"

#include "records/package.h"

Box::Box()
    : closedRSCdwg(6)
    , disenho(6)
    , rot(3, 0.0)
{ }
