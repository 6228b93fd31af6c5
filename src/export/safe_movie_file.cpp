#include "export/safe_movie_file.h"

#include "platform/host.h"
#include "platform/work_limits.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The target's name, cut short enough that the temporary name stays within the 255 bytes a
// file name may have, at a whole UTF-8 character.
std::string shortStem(std::string name)
{
    constexpr size_t kept = 200;
    if (name.size() <= kept)
        return name;
    size_t end = kept;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    name.resize(end);
    return name;
}

// A name in the target's folder that nothing uses yet.
fs::path temporaryBeside(const fs::path &target)
{
    static std::mt19937_64 random {std::random_device {}()};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string stem = shortStem(target.filename().string());
    for (;;) {
        const fs::path candidate =
            folder / ("." + stem + "." + std::to_string(random() % 1000000000) + ".part");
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
        // A stop that came after the writer's last step still keeps the user's file.
        WorkLimits::check();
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
