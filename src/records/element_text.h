#pragma once

// The element text of a report element, shared by the package records that load themselves from
// an element and by the report readers.

#include <string>

namespace Globals {

// The element text of one element's XML text: after the first ">" up to the next ">" or the first
// "</". Raw: nothing decoded, nothing trimmed.
std::string getValue(const std::string &text);

} // namespace Globals
