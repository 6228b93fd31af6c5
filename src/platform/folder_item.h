#pragma once

// Files as the framework hands them out: a FolderItem names a path, a TextInputStream reads a text
// file that was read into memory once.

#include "platform/ref.h"

#include <cstdint>
#include <string>

class TextInputStream;

class FolderItem
{
public:
    FolderItem() = default;
    explicit FolderItem(std::string path)
        : path_(std::move(path))
    { }

    const std::string &path() const { return path_; }
    // The file name without folders.
    std::string Name() const;
    bool Exists() const;
    // Removes the file; false when it could not be removed.
    bool Delete() const;
    // Reads the whole file; a file that cannot be read is a PlatformException.
    Ref<TextInputStream> OpenAsTextFile() const;

private:
    std::string path_;
};

// Lines end at LF, CRLF or CR alone; a UTF-8 byte-order mark at the start is dropped, and a text
// that starts with a UTF-16 byte-order mark (either byte order) is read as UTF-8.
class TextInputStream
{
public:
    explicit TextInputStream(std::string bytes);

    // The next line without its line end; "" at the end of the file.
    std::string ReadLine();
    // The rest of the file exactly as it stands.
    std::string ReadAll();
    bool EndOfFile() const { return pos_ >= bytes_.size(); }

private:
    std::string bytes_;
    size_t pos_ = 0;
};
