/*
 * Extracts a box code's bracketed and parenthesized labels by splitting on their delimiters.
 */
#include "records/box_labels.h"

#include "platform/text.h"

namespace BoxGeometry {

std::string bracketLabel(const std::string &code)
{
    return NthField(NthField(code, "]", 1), "[", 2);
}

std::string parenthesisLabel(const std::string &code)
{
    return NthField(NthField(code, ")", 1), "(", 2);
}

} // namespace BoxGeometry
