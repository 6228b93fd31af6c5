/*
 * Cuts the text before the first "</", then returns its second ">"-separated field.
 */
#include "records/element_text.h"

#include "platform/text.h"

namespace Globals {

std::string getValue(const std::string &text)
{
    return NthField(NthField(text, "</", 1), ">", 2);
}

} // namespace Globals
