#include "platform/folder_item.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::string FolderItem::Name() const
{
    return fs::path(path_).filename().string();
}

bool FolderItem::Exists() const
{
    std::error_code ec;
    return !path_.empty() && fs::exists(fs::path(path_), ec);
}

bool FolderItem::Delete() const
{
    std::error_code ec;
    return !path_.empty() && fs::remove(fs::path(path_), ec) && !ec;
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() const
{
    // Only regular files: a folder cannot be read, and a pipe or device would block or never end.
    std::error_code ec;
    if (path_.empty() || !fs::is_regular_file(fs::path(path_), ec))
        throw PlatformException("Cannot read the file \"" + path_ + "\"");
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        throw PlatformException("Cannot open the file \"" + path_ + "\"");
    std::string bytes;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0)
        bytes.append(buf, static_cast<size_t>(in.gcount()));
    if (in.bad())
        throw PlatformException("Cannot read the file \"" + path_ + "\"");
    return makeRef<TextInputStream>(std::move(bytes));
}

TextInputStream::TextInputStream(std::string bytes)
    : bytes_(std::move(bytes))
{
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos_ = 3;
}

std::string TextInputStream::ReadLine()
{
    if (pos_ >= bytes_.size())
        return {};
    const size_t end = bytes_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        std::string line = bytes_.substr(pos_);
        pos_ = bytes_.size();
        return line;
    }
    std::string line = bytes_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (bytes_[end] == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n')
        ++pos_;
    return line;
}

std::string TextInputStream::ReadAll()
{
    if (pos_ >= bytes_.size())
        return {};
    std::string rest = bytes_.substr(pos_);
    pos_ = bytes_.size();
    return rest;
}
