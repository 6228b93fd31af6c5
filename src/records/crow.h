#pragma once

// A small named row of values; carries the point strings of a ring.

#include "platform/ref.h"

#include <cstdint>
#include <string>
#include <vector>

class Crow
{
public:
    // Properties, in registration order.
    int32_t amount = 0;
    std::vector<std::string> info; // point strings: "x y"
    std::string name;
    int32_t type = 0;
    float valor = 0;

    Ref<Crow> clone() const;
};
