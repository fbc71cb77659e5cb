/*
 * Collects the road rectangles under the scene's "Roads" groups and tests points against them. Of
 * finds the groups, AddUnder reads each child's extent, and Contains goes through the stored
 * rectangles until one holds the point.
 */
#include "level/RoadArea.hpp"

#include <cmath>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/BoxCollider.hpp"

namespace rr {

RoadArea RoadArea::Of(const Scene& scene) {
    RoadArea area;
    for (const auto& root : scene.Roots()) {
        // Only roots and their direct children are looked at; each group found adds to the same
        // area.
        if (root->Name() == kGroupName) area.AddUnder(*root);
        for (std::size_t i = 0; i < root->ChildCount(); ++i)
            if (const GameObject* child = root->Child(i); child->Name() == kGroupName) area.AddUnder(*child);
    }
    return area;
}

void RoadArea::AddUnder(const GameObject& group) {
    for (std::size_t i = 0; i < group.ChildCount(); ++i) {
        const GameObject& road = *group.Child(i);
        const Image* image = road.GetComponent<Image>();
        if (!image) continue;
        Vec2 size = image->size;
        // An image without a positive width and height takes its extent from the collider; with
        // neither, the object is left out.
        if (size.x <= 0.0f || size.y <= 0.0f) {
            const BoxCollider* box = road.GetComponent<BoxCollider>();
            if (!box) continue;
            size = box->Size();
        }
        Add(road.Position(), size, road.Rotation());
    }
}

void RoadArea::Add(Vec2 centre, Vec2 size, float degrees) {
    m_surfaces.push_back({centre, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f}, degrees});
}

bool RoadArea::Contains(Vec2 point) const {
    for (const Surface& surface : m_surfaces) {
        // Turning the offset back by the surface's angle reduces the test to two comparisons with
        // the half extents. A 10 by 40 road turned 90 degrees holds a point offset by (15, 3),
        // since that becomes 3 across and 15 along.
        const Vec2 local = Rotated(point - surface.centre, -surface.degrees);
        if (std::fabs(local.x) <= surface.half.x && std::fabs(local.y) <= surface.half.y) return true;
    }
    return false;
}

}  // namespace rr
