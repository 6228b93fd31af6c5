#pragma once

// Reading a report file (XML or plain text) into a pallet.

#include "platform/folder_item.h"
#include "platform/ref.h"

#include <cstdint>

class Pallet;

namespace Globals {

// The pallet of a report, its values in the requested unit code; Nil when the file gives no pallet
// (a message has then been shown, unless the read was cancelled).
Ref<Pallet> readPallet(const FolderItem &file, int32_t unit);

} // namespace Globals
