#pragma once

// Reference-counted objects that may be Nil, the framework's failure types, and array helpers.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A member access on a Nil reference.
class NilObjectException : public std::runtime_error
{
public:
    NilObjectException()
        : std::runtime_error("NilObjectException")
    { }
};

// Malformed XML.
class XmlException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// File, picture, movie and database failures.
class PlatformException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A shared reference whose dereference on Nil throws NilObjectException instead of being undefined.
template<class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(std::shared_ptr<T> p)
        : p_(std::move(p))
    { }
    template<class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
    Ref(const Ref<U> &other)
        : p_(other.shared())
    { }

    T *operator->() const
    {
        if (!p_)
            throw NilObjectException();
        return p_.get();
    }
    T &operator*() const
    {
        if (!p_)
            throw NilObjectException();
        return *p_;
    }

    T *get() const { return p_.get(); }
    const std::shared_ptr<T> &shared() const { return p_; }
    bool isNil() const { return !p_; }
    explicit operator bool() const { return bool(p_); }
    void reset() { p_.reset(); }

    friend bool operator==(const Ref &a, const Ref &b) { return a.p_ == b.p_; }
    friend bool operator==(const Ref &a, std::nullptr_t) { return !a.p_; }

private:
    std::shared_ptr<T> p_;
};

template<class T, class... Args> Ref<T> makeRef(Args &&...args)
{
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// Nil when the object is not a T.
template<class T, class U> Ref<T> refCast(const Ref<U> &r)
{
    return Ref<T>(std::dynamic_pointer_cast<T>(r.shared()));
}

// The last index of an array, -1 when empty.
template<class T> int32_t lastIndex(const std::vector<T> &v)
{
    return static_cast<int32_t>(v.size()) - 1;
}

// Re-dimensions to last index n, keeping entries; new entries get the type's default (Nil, 0, "",
// false). n = -1 empties the array.
template<class T> void redim(std::vector<T> &v, int32_t n)
{
    v.resize(n < 0 ? 0 : static_cast<size_t>(n) + 1);
}

// An array shared by reference between objects.
template<class T> using SharedArray = Ref<std::vector<T>>;
