#pragma once

// A report read from its text, written first as a file of the test process's own.

#include "input/read_pallet.h"
#include "platform/folder_item.h"
#include "records/pallet.h"
#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace testfiles {

inline Ref<Pallet> readReport(const std::string &text, const std::string &name)
{
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary) << text;
    Ref<Pallet> p = Globals::readPallet(FolderItem(file), 0);
    std::filesystem::remove(file);
    return p;
}

} // namespace testfiles
