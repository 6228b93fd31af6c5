#pragma once

// Where a test writes its files: a folder of the test process's own under the system's temporary
// folder, removed when the process ends. ctest runs every test as a process of its own, many at a
// time, so a fixed name in the shared temporary folder would be written by two tests at once.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testfiles {

inline const std::filesystem::path &folder()
{
    struct Folder
    {
        std::filesystem::path path;
        Folder()
        {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "pallet-tests-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::filesystem::filesystem_error(
                    "no folder for the test's files",
                    std::error_code(errno, std::generic_category()));
            path = pattern;
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder made;
    return made.path;
}

// The path of a file named `name` in the test process's own folder.
inline std::string path(const std::string &name)
{
    return (folder() / name).string();
}

} // namespace testfiles
