#include "records/package.h"

// Not drawn yet: the designs stay empty.
void Package::drawRectBottle() { }
