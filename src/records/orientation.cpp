/*
 * Each code picks one order of length, width and height along x, y and z.
 */
#include "records/orientation.h"

bool orientedSizes(int32_t o, double length, double width, double height, OrientedSizes &out)
{
    switch (o) {
    case 0:
        out = {length, width, height};
        return true;
    case 1:
        out = {width, length, height};
        return true;
    case 2:
        out = {length, height, width};
        return true;
    // With length 10, width 20 and height 30, code 3 gives x 30, y 10, z 20.
    case 3:
        out = {height, length, width};
        return true;
    case 4:
        out = {width, height, length};
        return true;
    case 5:
        out = {height, width, length};
        return true;
    default:
        return false;
    }
}
