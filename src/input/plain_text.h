#pragma once

// The plain-text report: a header line, then fixed blocks of "label = value" lines for the pallet,
// each box and each package, and a comment line.

#include "platform/ref.h"

#include <cstdint>
#include <string>
#include <vector>

class Box;
class Package;
class Pallet;

namespace Globals {

// The header line of a plain-text report.
inline constexpr const char *plainTextHeader = "VEK3 Report File";

// The pallet block: lines 0 to 28 of the report (line 0, the header, is not read). Nil when the
// block cannot be read.
Ref<Pallet> loadonepallet(const std::vector<std::string> &lines);
// One box block of 34 lines, with its face textures and box views. Nil when it cannot be read.
Ref<Box> loadonebox(const std::vector<std::string> &lines);
// One package block of 17 lines, with its volume and no designs. Nil when it cannot be read.
Ref<Package> loadonepp(const std::vector<std::string> &lines);

// The plain-text path of the report reading, over the bytes of the file. Nil when the text is not
// a plain-text report, is in another unit than the requested one, or cannot be read; `shown` tells
// whether a message was shown. A report too large to draw throws ReportTooLarge, which says why.
Ref<Pallet> readPlainTextReport(const std::string &bytes, const std::string &path, int32_t unit,
                                bool &shown);

} // namespace Globals
