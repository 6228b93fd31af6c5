#include "platform/folder_item.h"

#include "platform/text.h"
#include "platform/work_limits.h"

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
    // Room for the whole file at once: read in steps, it grows without copies, and a file
    // larger than the memory a report may take is refused before it is read.
    const uintmax_t size = fs::file_size(fs::path(path_), ec);
    std::string bytes;
    if (!ec) {
        WorkLimits::checkRoom(size);
        bytes.reserve(size);
    }
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        WorkLimits::check();
        bytes.append(buf, static_cast<size_t>(in.gcount()));
    }
    if (in.bad())
        throw PlatformException("Cannot read the file \"" + path_ + "\"");
    return makeRef<TextInputStream>(std::move(bytes));
}

namespace {

// The UTF-16 text after a byte-order mark as UTF-8; a lone surrogate and an odd last byte become
// U+FFFD.
std::string utf8FromUtf16(const std::string &bytes, bool bigEndian)
{
    const auto unit = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    out.reserve(bytes.size());
    size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        int32_t code = unit(i);
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            const int32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        out += code >= 0xD800 && code <= 0xDFFF ? Chr(0xFFFD) : Chr(code);
    }
    if (i < bytes.size())
        out += Chr(0xFFFD);
    return out;
}

} // namespace

TextInputStream::TextInputStream(std::string bytes)
    : bytes_(std::move(bytes))
{
    if (bytes_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos_ = 3;
    // A text with a UTF-16 mark is read as its UTF-8 twin, so that lines end where its characters
    // say; without a mark the bytes are taken as they stand.
    else if (bytes_.compare(0, 2, "\xFF\xFE") == 0)
        bytes_ = utf8FromUtf16(bytes_, false);
    else if (bytes_.compare(0, 2, "\xFE\xFF") == 0)
        bytes_ = utf8FromUtf16(bytes_, true);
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
    // The whole text is handed over rather than copied: a report file can be large.
    std::string rest = pos_ == 0 ? std::move(bytes_) : bytes_.substr(pos_);
    bytes_.clear();
    pos_ = 0;
    return rest;
}
