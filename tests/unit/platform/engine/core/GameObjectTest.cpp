// An object's transform version, which readers of world transforms (the physics sync) rely on to
// skip the objects that did not move: it must move with every set of the object's own transform
// and of any parent's, and with nothing else.

#include "platform/engine/core/GameObject.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace rr::test {
namespace {

// Street (a root) > Site > Barrier, with Kiosk beside Site on the same street.
struct Street {
    GameObject street{"Street"};
    GameObject& site = street.CreateChild("Site");
    GameObject& barrier = site.CreateChild("Barrier");
    GameObject& kiosk = street.CreateChild("Kiosk");
};

struct Versions {
    std::uint64_t street, site, barrier, kiosk;
};

Versions Read(const Street& s) {
    return {s.street.TransformVersion(), s.site.TransformVersion(), s.barrier.TransformVersion(),
            s.kiosk.TransformVersion()};
}

TEST(GameObjectTest, TheTransformVersionMovesWithEverySetOfTheObjectOrAParentOnly) {
    struct Case {
        const char* what;
        std::function<void(Street&)> set;
        bool street, site, barrier, kiosk;  // whose version must move
    };
    const Case cases[] = {
        {"street moved",
         [](Street& s) {
             s.street.SetPosition({5.0f, 0.0f});
         },
         true, true, true, true},
        {"street turned", [](Street& s) { s.street.SetRotation(90.0f); }, true, true, true, true},
        {"site moved",
         [](Street& s) {
             s.site.SetLocalPosition({0.0f, 3.0f});
         },
         false, true, true, false},
        {"site turned", [](Street& s) { s.site.SetLocalRotation(-30.0f); }, false, true, true, false},
        {"barrier put in place",
         [](Street& s) {
             s.barrier.SetPosition({1.0f, 1.0f});
         },
         false, false, true, false},
        {"barrier turned", [](Street& s) { s.barrier.SetRotation(45.0f); }, false, false, true, false},
        // Set again to the value it has: still a set, so readers look again.
        {"kiosk set where it is", [](Street& s) { s.kiosk.SetLocalPosition(s.kiosk.LocalPosition()); }, false,
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Street s;
        s.street.SetPosition({-2.0f, 7.0f});
        s.site.SetLocalRotation(10.0f);
        const Versions before = Read(s);
        const std::uint64_t setsBefore = GameObject::TransformSetCount();

        c.set(s);
        const Versions after = Read(s);
        EXPECT_EQ(after.street != before.street, c.street);
        EXPECT_EQ(after.site != before.site, c.site);
        EXPECT_EQ(after.barrier != before.barrier, c.barrier);
        EXPECT_EQ(after.kiosk != before.kiosk, c.kiosk);
        EXPECT_NE(GameObject::TransformSetCount(), setsBefore);
    }
}

}  // namespace
}  // namespace rr::test
