#include "export/safe_movie_file.h"

#include "platform/host.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name in the target's folder that nothing uses yet.
fs::path temporaryBeside(const fs::path &target)
{
    static std::mt19937_64 random {std::random_device {}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (;;) {
        const fs::path candidate = folder
            / ("." + target.filename().string() + "." + std::to_string(random() % 1000000000)
               + ".part");
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            return candidate;
    }
}

void removeQuietly(const fs::path &file)
{
    std::error_code ec;
    fs::remove(file, ec);
}

} // namespace

bool writeMovieFile(const FolderItem &target, const std::function<bool(const FolderItem &)> &write)
{
    const fs::path destination(target.path());
    const fs::path temporary = temporaryBeside(destination);
    bool written = false;
    try {
        written = write(FolderItem(temporary.string()));
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    if (!written) {
        removeQuietly(temporary);
        return false;
    }
    std::error_code ec;
    fs::rename(temporary, destination, ec);
    if (ec) {
        removeQuietly(temporary);
        MsgBox("Could not write the movie file.\n" + ec.message());
        return false;
    }
    return true;
}
