#include "records/package.h"

#include "records/box.h"

Package::Package()
    : border(6, 0.0)
{ }
