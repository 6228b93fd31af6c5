/*
 * Checks Ref, a shared handle that may be nil, and the array helpers. A nil Ref is false, equals
 * nullptr and throws NilObjectException through -> or *. A Ref<Base> copied from a Ref<Derived>
 * reaches the same object, and refCast gives nil for a wrong type or nil input. Copies of a
 * SharedArray alias one vector.
 */
#include "platform/ref.h"

#include <gtest/gtest.h>

namespace {

struct Base
{
    virtual ~Base() = default;
    int value = 1;
};

struct Derived : Base
{
    int extra = 2;
};

struct Other : Base
{ };

} // namespace

TEST(Ref, NilDereferenceThrowsNilObjectException)
{
    const Ref<Base> nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_FALSE(nil);
    EXPECT_TRUE(nil == nullptr);
    EXPECT_THROW((void)nil->value, NilObjectException);
    EXPECT_THROW((void)*nil, NilObjectException);
    EXPECT_EQ(nil.get(), nullptr);
}

TEST(Ref, SharingCastingAndIdentity)
{
    const Ref<Derived> d = makeRef<Derived>();
    const Ref<Base> b = d; // shares the object
    b->value = 7;
    EXPECT_EQ(d->value, 7);
    EXPECT_TRUE(refCast<Derived>(b) == d);
    EXPECT_TRUE(refCast<Other>(b).isNil());
    EXPECT_TRUE(refCast<Derived>(Ref<Base>()).isNil());
    // A fresh Base with the same contents still differs, so == compares identity.
    EXPECT_FALSE(b == makeRef<Base>());
}

TEST(Ref, ArrayHelpers)
{
    std::vector<int> v;
    EXPECT_EQ(lastIndex(v), -1);
    EXPECT_THROW((void)v.at(0), std::out_of_range);
    // redim takes the new last index, not a size: 2 gives three entries, and -1 leaves none.
    redim(v, 2);
    EXPECT_EQ(v, (std::vector<int> {0, 0, 0}));
    v[1] = 5;
    redim(v, 4); // keeps entries, new ones default
    EXPECT_EQ(v, (std::vector<int> {0, 5, 0, 0, 0}));
    EXPECT_EQ(lastIndex(v), 4);
    EXPECT_THROW((void)v.at(5), std::out_of_range);
    redim(v, 1);
    EXPECT_EQ(v, (std::vector<int> {0, 5}));
    redim(v, -1);
    EXPECT_TRUE(v.empty());

    std::vector<Ref<Base>> refs;
    redim(refs, 0);
    EXPECT_TRUE(refs.at(0).isNil());

    const SharedArray<int> shared = makeRef<std::vector<int>>();
    const SharedArray<int> alias = shared;
    alias->push_back(3);
    EXPECT_EQ(lastIndex(*shared), 0);
}
