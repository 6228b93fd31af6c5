#pragma once

// A text shape's text. A long label is one shape a letter, so the text of a letter is kept in the
// shape itself (up to 15 bytes) and only a longer one in a block of its own.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class ShapeText
{
public:
    ShapeText() noexcept { tag_ = 0; }
    ShapeText(const char *text);
    ShapeText(std::string_view text);
    ShapeText(const std::string &text);
    ShapeText(const ShapeText &other);
    ShapeText(ShapeText &&other) noexcept;
    ShapeText &operator=(const ShapeText &other);
    ShapeText &operator=(ShapeText &&other) noexcept;
    ~ShapeText();

    const char *data() const;
    size_t size() const;
    bool empty() const { return size() == 0; }
    const char *begin() const { return data(); }
    const char *end() const { return data() + size(); }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const ShapeText &a, const ShapeText &b) { return a.view() == b.view(); }
    friend bool operator==(const ShapeText &a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const ShapeText &a, const std::string &b) { return a.view() == b; }
    friend bool operator==(const ShapeText &a, const char *b)
    {
        return a.view() == std::string_view(b);
    }

private:
    static constexpr size_t held = 15;
    static constexpr uint8_t elsewhere = 0xFF;

    void assign(std::string_view text);
    void release() noexcept;

    // Held: the bytes, and their count in tag_. Elsewhere: the block's address and the count.
    char bytes_[held];
    uint8_t tag_;
};

std::ostream &operator<<(std::ostream &out, const ShapeText &text);
