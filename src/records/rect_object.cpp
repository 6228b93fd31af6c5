#include "records/rect_object.h"

RectObject::RectObject()
    : border(6, 0.0)
{ }
