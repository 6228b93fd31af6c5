// The text of a text shape, held in place while it is short.

#include "platform/shape_text.h"

#include <cstring>
#include <ostream>

void ShapeText::assign(std::string_view text)
{
    if (text.size() <= held) {
        if (!text.empty())
            std::memcpy(bytes_, text.data(), text.size());
        tag_ = static_cast<uint8_t>(text.size());
        return;
    }
    char *block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    const uint64_t count = text.size();
    std::memcpy(bytes_, &block, sizeof block);
    std::memcpy(bytes_ + sizeof block, &count, sizeof count - 1);
    tag_ = elsewhere;
}

void ShapeText::release() noexcept
{
    if (tag_ == elsewhere) {
        char *block = nullptr;
        std::memcpy(&block, bytes_, sizeof block);
        delete[] block;
    }
    tag_ = 0;
}

ShapeText::ShapeText(const char *text)
{
    tag_ = 0;
    assign(text ? std::string_view(text) : std::string_view());
}

ShapeText::ShapeText(std::string_view text)
{
    tag_ = 0;
    assign(text);
}

ShapeText::ShapeText(const std::string &text)
{
    tag_ = 0;
    assign(text);
}

ShapeText::ShapeText(const ShapeText &other)
{
    tag_ = 0;
    assign(other.view());
}

ShapeText::ShapeText(ShapeText &&other) noexcept
{
    std::memcpy(bytes_, other.bytes_, held);
    tag_ = other.tag_;
    other.tag_ = 0;
}

ShapeText &ShapeText::operator=(const ShapeText &other)
{
    if (this != &other) {
        ShapeText copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ShapeText &ShapeText::operator=(ShapeText &&other) noexcept
{
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, held);
        tag_ = other.tag_;
        other.tag_ = 0;
    }
    return *this;
}

ShapeText::~ShapeText()
{
    release();
}

const char *ShapeText::data() const
{
    if (tag_ != elsewhere)
        return bytes_;
    const char *block = nullptr;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
}

size_t ShapeText::size() const
{
    if (tag_ != elsewhere)
        return tag_;
    uint64_t count = 0;
    std::memcpy(&count, bytes_ + sizeof(char *), sizeof count - 1);
    return static_cast<size_t>(count);
}

std::ostream &operator<<(std::ostream &out, const ShapeText &text)
{
    return out << text.view();
}
