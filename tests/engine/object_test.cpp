// Counted objects: handles own, weak handles observe.
#include <gtest/gtest.h>

#include "engine/core/Object.h"

using engine::make;
using engine::Object;
using engine::Ref;
using engine::WeakRef;

namespace {
// The counter belongs to the test, so it can still be read after the object has died; it must
// outlive every Probe that points to it.
struct Probe : Object {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
struct Derived : Probe {
    using Probe::Probe;
};
}  // namespace

TEST(Object, LastHandleDestroysTheObject) {
    int deaths = 0;
    Ref<Probe> first = make<Probe>(&deaths);
    {
        Ref<Probe> second = first;
        EXPECT_EQ(first->referenceCount(), 2);
    }
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(deaths, 0);
    first = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(Object, WeakHandleReadsNullOnceTheObjectIsGone) {
    int deaths = 0;
    WeakRef<Probe> weak;
    {
        Ref<Probe> strong = make<Probe>(&deaths);
        weak = WeakRef<Probe>(strong);
        EXPECT_EQ(weak.get(), strong.get());
        EXPECT_TRUE(weak.lock());
    }
    // The weak handle did not count as an owner: the object died with strong at the end of the
    // block.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(weak.lock());
}

TEST(Object, CastsAndMovesKeepOneOwner) {
    int deaths = 0;
    Ref<Probe> base = make<Derived>(&deaths);
    Ref<Derived> derived = engine::refCast<Derived>(base);
    ASSERT_TRUE(derived);
    EXPECT_EQ(base->referenceCount(), 2);
    // The cast added a second owner, but a move passes ownership on, so the count stays at 2.
    Ref<Probe> moved = std::move(derived);
    EXPECT_EQ(base->referenceCount(), 2);
    // A failed cast gives an empty handle, and the temporary Probe dies with the statement.
    EXPECT_FALSE(engine::refCast<Derived>(Ref<Probe>(make<Probe>(&deaths))));
    EXPECT_EQ(deaths, 1);  // the temporary above
}
