#pragma once

// A text shape's font family. A long label is one shape a letter, each naming the same family:
// the few names in use are kept once, and a shape holds a pointer to its name.

#include <iosfwd>
#include <string>
#include <string_view>

class FontName
{
public:
    FontName();
    FontName(const char *name);
    FontName(std::string_view name);
    FontName(const std::string &name);

    const std::string &str() const { return *name_; }
    operator const std::string &() const { return *name_; }
    operator std::string_view() const { return *name_; }
    bool empty() const { return name_->empty(); }

    friend bool operator==(const FontName &a, const FontName &b) { return a.name_ == b.name_; }
    friend bool operator==(const FontName &a, const char *b) { return *a.name_ == b; }
    friend bool operator==(const FontName &a, const std::string &b) { return *a.name_ == b; }
    friend bool operator==(const FontName &a, std::string_view b) { return *a.name_ == b; }

private:
    // The one copy of a name, kept for the life of the program.
    static const std::string *kept(std::string_view name);

    const std::string *name_;
};

std::ostream &operator<<(std::ostream &out, const FontName &name);
