#pragma once
// Where the city's road surface is: the rectangles of the roads and junctions, gathered once when
// a level starts from the scene's "Roads" group (each object under it with an image; the image's
// size, or its collider's, is the road's extent on the ground, turned with the object). The
// pavement is everywhere else, so a point on none of them is off the road. Asking costs a loop over
// a few dozen rectangles and allocates nothing.

#include <string_view>
#include <vector>

#include "platform/engine/base/Math.hpp"

namespace rr {

class GameObject;
class Scene;

class RoadArea {
public:
    /// The name of the top-level scene object that holds the road surfaces.
    static constexpr std::string_view kGroupName = "Roads";

    /// The road surfaces of `scene`; none when it has no "Roads" group.
    static RoadArea Of(const Scene& scene);

    /// A road surface `size` metres (width x, length y) about `centre`, turned by `degrees`.
    void Add(Vec2 centre, Vec2 size, float degrees);
    /// Whether `point` lies on a road surface (its edges count as the road).
    bool Contains(Vec2 point) const;
    /// No road surface is known: nothing can be said to be off the road.
    bool Empty() const { return m_surfaces.empty(); }

private:
    struct Surface {
        Vec2 centre;
        Vec2 half;
        float degrees;
    };
    void AddUnder(const GameObject& group);

    std::vector<Surface> m_surfaces;
};

}  // namespace rr
