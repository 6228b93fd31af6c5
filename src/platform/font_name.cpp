// The names of the font families in use, each kept once.

#include "platform/font_name.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace {

const std::string *systemName()
{
    static const std::string *name = nullptr;
    static std::once_flag once;
    std::call_once(once, [] { name = new std::string("System"); });
    return name;
}

} // namespace

const std::string *FontName::kept(std::string_view name)
{
    if (name == "System")
        return systemName();
    static std::mutex lock;
    // Node-based: a kept name never moves. Never freed, as shapes of any age point into it.
    static auto *names = new std::unordered_set<std::string>();
    const std::lock_guard<std::mutex> hold(lock);
    return &*names->emplace(name).first;
}

FontName::FontName()
    : name_(systemName())
{ }

FontName::FontName(const char *name)
    : name_(kept(name ? std::string_view(name) : std::string_view()))
{ }

FontName::FontName(std::string_view name)
    : name_(kept(name))
{ }

FontName::FontName(const std::string &name)
    : name_(kept(name))
{ }

std::ostream &operator<<(std::ostream &out, const FontName &name)
{
    return out << name.str();
}
