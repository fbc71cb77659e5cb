/*
 * Gathers what the scenes show into layered lists each frame, works out where the camera should
 * look, then paints the lists from the lowest layer up. Draw empties the lists and bounds, Collect
 * walks the object trees and files items through Add, and only then can CameraTarget and FramedCar
 * run, since they read what was gathered. The camera must be placed before anything is painted,
 * because OnScreen turns metres into pixels through it and gives nothing for a box out of view.
 * Items hold bare pointers into the scenes, so they are good only for the frame that collected
 * them.
 */
#include "platform/render/WorldView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/vehicle/BoxCollider.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CircleCollider.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr::render {
namespace {

constexpr Tint kWhite{};
constexpr Tint kBareVehicle{150, 150, 160, 255};  // a vehicle with no image of its own

/// Where an object stands on the ground and how big it is there.
struct Footprint {
    Vec2 centre;
    Vec2 size{1.0f, 1.0f};
};

// The centre and size of an object on the ground, from the first source that has one. An image
// with a zero or negative side does not count and falls through to the colliders. A collider's
// offset is in the object's own frame, so it is rotated before being added: an offset of (0, 2) on
// an object turned by 90 degrees moves the centre 2 m towards negative x.
Footprint FootprintOf(const GameObject& object, const Image* image) {
    const Vec2 at = object.Position();
    if (image && image->size.x > 0.0f && image->size.y > 0.0f) return {at, image->size};
    const float rotation = object.Rotation();
    if (const BoxCollider* box = object.GetComponent<BoxCollider>())
        return {at + Rotated(box->Offset(), rotation), box->Size()};
    if (const CircleCollider* circle = object.GetComponent<CircleCollider>())
        return {at + Rotated(circle->Offset(), rotation), {circle->Radius() * 2.0f, circle->Radius() * 2.0f}};
    return {at, {1.0f, 1.0f}};
}

// A disabled image counts as no image at all, so the object's footprint then comes from its
// colliders and its layer is chosen as if it had none.
const Image* ShownImage(const GameObject& object) {
    const Image* image = object.GetComponent<Image>();
    return image && image->IsEnabled() ? image : nullptr;
}

}  // namespace

WorldView::Item WorldView::Enlarged(Item item, float metres) {
    const float longer = std::max(item.size.x, item.size.y);
    // One factor for both sides keeps the proportions: 1.0 × 0.5 m with a minimum of 1.5 m is
    // scaled by 1.5 to 1.5 × 0.75 m. A zero size is left alone, which also avoids dividing by
    // zero.
    if (longer > 0.0f && longer < metres) item.size = item.size * (metres / longer);
    return item;
}

bool WorldView::IndicatorLit(double now) {
    // The fractional part of the blink count decides. At 1.5 blinks a second, 0.2 s gives 0.3 and
    // is lit, 0.4 s gives 0.6 and is dark, and 0.7 s gives 1.05, whose fraction 0.05 is lit again.
    const double phase = now * kBlinkHz;
    return phase - std::floor(phase) < 0.5;
}

void WorldView::Draw(Engine& engine, ScreenSize screen, DrawTools& tools) {
    // State of the previous frame goes first: its pointers may refer to objects that no longer
    // exist, and old bounds would pull the fallback camera target towards things no longer shown.
    for (auto& layer : m_layers) layer.clear();
    m_start = nullptr;
    m_any = false;
    if (Scene* scene = engine.ActiveScene())
        for (const auto& root : scene->Roots()) Collect(*root);
    // Persistent objects are collected after the active scene's, so within a layer they are
    // painted over them, and a vehicle of the active scene comes first when FramedCar takes the
    // front one.
    for (const auto& root : engine.PersistentScene().Roots()) Collect(*root);

    const std::optional<Vec2> target = m_any ? CameraTarget(screen) : std::nullopt;
    if (!target) {
        // With nothing on the ground there is no place to look at, so the camera forgets where it
        // was and no drawing follows.
        m_camera.Reset();
        return;
    }
    m_camera.Follow(*target, tools.now);
    // The correction comes after Follow, so that it works on this frame's camera position and the
    // painting below sees the result of both.
    if (const GameObject* car = FramedCar()) m_camera.KeepInFrame(car->Position(), screen);
    for (std::size_t layer = 0; layer < kLayers; ++layer) {
        for (const Item& item : m_layers[layer]) DrawItem(item, screen, tools);
        // The rings are painted between the surface and the next layer, so that buildings, markers
        // and the obstacles themselves cover them.
        if (layer == static_cast<std::size_t>(Layer::Surface))
            for (const Item& item : m_layers[static_cast<std::size_t>(Layer::Obstacle)])
                DrawHalo(item, screen, tools);
    }
}

// Files one object in at most one layer, then does the same for its children. Leaving early, for a
// canvas or an inactive object, skips the whole subtree below it.
void WorldView::Collect(const GameObject& object) {
    if (object.GetComponent<Canvas>()) return;  // the UI is drawn by the canvases
    const Collider* collider = object.GetComponent<Collider>();
    // A marker needs an enabled trigger collider as well as a fitting tag, so switching the
    // collider off also takes the marker off the ground.
    const bool trigger = collider && collider->IsEnabled() && collider->IsTrigger();
    const Marker marker = trigger ? MarkerOf(object.Tag()) : Marker::None;
    if (!object.ActiveInHierarchy()) {
        // Hidden by its rule while its level is shown: road furniture stays.
        const GameObject* parent = object.Parent();
        // The parent must still be active: when a whole level is hidden its furniture goes with
        // it, while a single used-up rule object keeps its marker. The item carries no image or
        // car, so the marker's own drawing is used, sized by the collider.
        if (marker != Marker::None && LastsAfterUse(marker) && parent && parent->ActiveInHierarchy()) {
            const Footprint at = FootprintOf(object, nullptr);
            Add(Layer::Marker, {&object, nullptr, nullptr, marker, at.centre, at.size, object.Rotation()});
        }
        return;
    }

    const Image* image = ShownImage(object);
    const CarController* car = object.GetComponent<CarController>();
    const Footprint at = FootprintOf(object, image);
    const Item item{&object, image, car, marker, at.centre, at.size, object.Rotation()};
    // The order of the tests settles objects that fit several layers: a car stays a vehicle
    // whatever its tag, and a marker with an image stays a marker. An image whose collider is a
    // trigger without a marker ends up on the surface. An object with no car, marker or image adds
    // nothing, but its children are still visited.
    if (car)
        Add(Layer::Vehicle, item);
    else if (marker != Marker::None)
        Add(Layer::Marker, item);
    else if (image && IsObstacleTag(object.Tag()))
        Add(Layer::Obstacle, Enlarged(item, kObstacleMinMetres));
    else if (image && collider && !collider->IsTrigger())
        Add(Layer::Solid, item);
    else if (image)
        Add(Layer::Surface, item);
    // The first match in hierarchy order wins. It needs no image, but by itself it does not make
    // the ground count as non-empty, since only Add sets m_any.
    if (!m_start && object.Name() == "Start") m_start = &object;

    for (std::size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i));
}

void WorldView::Add(Layer layer, const Item& item) {
    m_layers[static_cast<std::size_t>(layer)].push_back(item);
    // The bounds use the unrotated size, so for a turned item they are approximate. They serve
    // only to find a middle for the camera when there is no car and no start.
    const Vec2 half = item.size * 0.5f;
    const Vec2 low = item.centre - half, high = item.centre + half;
    if (!m_any) {
        m_min = low;
        m_max = high;
        m_any = true;
        return;
    }
    m_min = {std::min(m_min.x, low.x), std::min(m_min.y, low.y)};
    m_max = {std::max(m_max.x, high.x), std::max(m_max.y, high.y)};
}

const GameObject* WorldView::FramedCar() const {
    // The player is taken even if it is not among the collected vehicles. Otherwise the front of
    // the vehicle layer is used, so this is meaningful only after Collect has run.
    if (const CarController* player = VehicleInput::ActivePlayer(); player && player->IsActiveAndEnabled())
        return &player->GetGameObject();
    if (const auto& vehicles = m_layers[static_cast<std::size_t>(Layer::Vehicle)]; !vehicles.empty())
        return vehicles.front().object;
    return nullptr;
}

std::optional<Vec2> WorldView::CameraTarget(ScreenSize screen) const {
    // The player is asked for here as well as in FramedCar because its speed is needed to look
    // ahead. Any other car is framed with speed 0.
    if (const CarController* player = VehicleInput::ActivePlayer(); player && player->IsActiveAndEnabled()) {
        const GameObject& car = player->GetGameObject();
        return WorldCamera::Framing(car.Position(), car.Rotation(), player->Speed(), screen);
    }
    if (const GameObject* car = FramedCar())
        return WorldCamera::Framing(car->Position(), car->Rotation(), 0.0f, screen);
    if (m_start) return m_start->Position();
    return (m_min + m_max) * 0.5f;
}

// The rectangle is the unrotated one: callers pass the angle separately and the drawing turns the
// box about its centre.
std::optional<ScreenRect> WorldView::OnScreen(Vec2 centre, Vec2 size, ScreenSize screen) const {
    const float scale = WorldCamera::PixelsPerMetre(screen);
    const Vec2 at = m_camera.ToScreen(centre, screen);
    const float width = size.x * scale, height = size.y * scale;
    // Comparisons written as "not greater than zero" also reject a size that is not a number,
    // which would slip through a plain "less than or equal" test.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !(width > 0.0f) || !(height > 0.0f))
        return std::nullopt;
    // Turned any way, the box stays within its half diagonal of its centre.
    const float reach = 0.5f * std::sqrt(width * width + height * height);
    if (at.x + reach < 0.0f || at.x - reach > static_cast<float>(screen.width) || at.y + reach < 0.0f ||
        at.y - reach > static_cast<float>(screen.height))
        return std::nullopt;
    return ScreenRect{at.x - width * 0.5f, at.y - height * 0.5f, width, height};
}

void WorldView::DrawItem(const Item& item, ScreenSize screen, DrawTools& tools) const {
    if (item.marker == Marker::TrafficSignal || item.marker == Marker::Crossing) {
        DrawSignal(item, screen, tools);  // its parts lie beside and ahead of its trigger
        return;
    }
    // One test on the item's own box covers all that follows, so a vehicle out of view skips its
    // lights too.
    const std::optional<ScreenRect> rect = OnScreen(item.centre, item.size, screen);
    if (!rect) return;
    // Rotations grow counter-clockwise with y up; on the screen, y down, SDL turns clockwise.
    const double angle = -static_cast<double>(item.rotation);
    if (item.image && Repeats(*item.image)) {
        DrawRepeated(item, screen, tools);
    } else if (item.image) {
        tools.Image(item.image->sprite, *rect, TintOf(item.image->color), angle);
    } else if (item.car) {
        tools.painter.Fill(*rect, kBareVehicle);
    } else if (item.marker != Marker::None) {
        tools.Sprite(MarkerSprite(item.marker, *item.object), *rect, kWhite, angle);
    }
    if (item.car) DrawVehicleLights(item, screen, tools);
}

void WorldView::DrawHalo(const Item& item, ScreenSize screen, DrawTools& tools) const {
    const std::string_view halo = HaloSprite(item.object->Tag());
    if (halo.empty()) return;
    // The size is the one already enlarged for drawing, so a 1 m cone shown at 1.5 m gets a ring
    // of 1.5 + 1.8 = 3.3 m.
    const float own = std::max(item.size.x, item.size.y);
    const float side = std::max(kObstacleHaloMetres, own + kObstacleHaloMargin);
    if (const auto ring = OnScreen(item.centre, {side, side}, screen)) tools.Sprite(halo, *ring, kWhite, 0.0);
}

void WorldView::DrawSignal(const Item& item, ScreenSize screen, DrawTools& tools) const {
    const double angle = -static_cast<double>(item.rotation);
    Vec2 across = item.centre;  // the middle of the line the head stands at
    if (item.marker == Marker::TrafficSignal) {
        across = StopLineCentre(*item.object);
        if (const auto line = OnScreen(across, {item.size.x, kStopLineMetres}, screen))
            tools.Sprite(MarkerSprite(item.marker, *item.object), *line, kWhite, angle);
    } else if (const auto zebra = OnScreen(item.centre, item.size, screen)) {
        tools.Sprite(MarkerSprite(item.marker, *item.object), *zebra, kWhite, angle);
    }
    // Beside the road, just before the line, where a car held at the line still has it in view:
    // on the right of the heading, unless that is the lower side of the screen, which the level's
    // controls cover.
    const float side = Rotated({1.0f, 0.0f}, item.rotation).y < -0.5f ? -1.0f : 1.0f;
    // In the road's own frame, x across and y along the heading. For a trigger 8 m wide the head's
    // centre lies 4 + 0.6 + 1.2 = 5.8 m sideways and 4 m before the line.
    const Vec2 offset{side * (item.size.x * 0.5f + kSignalHeadGapMetres + kSignalHeadMetres.x * 0.5f),
                      -kSignalHeadBeforeLineMetres};
    const Vec2 head = across + Rotated(offset, item.rotation);
    if (const auto rect = OnScreen(head, kSignalHeadMetres, screen))
        tools.Sprite(SignalHeadSprite(*item.object), *rect, kWhite, 0.0);
}

bool WorldView::Repeats(const Image& image) {
    return image.tile.x > 0.0f && image.tile.y > 0.0f && std::isfinite(image.tile.x) &&
           std::isfinite(image.tile.y);
}

void WorldView::DrawRepeated(const Item& item, ScreenSize screen, DrawTools& tools) const {
    // Whole tiles only, so the pattern meets itself at every seam.
    const auto count = [](float size, float tile) {
        // A side of 10 m with a tile of 3 m gives 3.33, hence 3 tiles stretched to 3.33 m each. A
        // side shorter than half a tile still gets one. The cap is applied before the conversion
        // to int, so a tiny tile cannot overflow it; tiles then grow to fill the side.
        const float n = std::round(size / tile);
        return n >= 1.0f ? static_cast<int>(std::min(n, static_cast<float>(kMaxRepeats))) : 1;
    };
    const int across = count(item.size.x, item.image->tile.x), along = count(item.size.y, item.image->tile.y);
    const Vec2 tile{item.size.x / static_cast<float>(across), item.size.y / static_cast<float>(along)};
    const float scale = WorldCamera::PixelsPerMetre(screen);
    if (!(scale > 0.0f) || !(tile.x > 0.0f) || !(tile.y > 0.0f)) return;

    // The tiles under the screen: its corners in the image's own frame (x across, y along, from
    // its bottom left corner), widened by a tile, bound the rows and columns to visit.
    const float halfWidth = static_cast<float>(screen.width) * 0.5f / scale;
    const float halfHeight = static_cast<float>(screen.height) * 0.5f / scale;
    Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (const Vec2 corner : {Vec2{-halfWidth, -halfHeight}, Vec2{halfWidth, -halfHeight},
                              Vec2{-halfWidth, halfHeight}, Vec2{halfWidth, halfHeight}}) {
        // Undoes the item's placement: the offset from its centre is turned back by its rotation,
        // then shifted by half the size so that tile 0 starts at 0 on both axes.
        const Vec2 local =
            Rotated(m_camera.Centre() + corner - item.centre, -item.rotation) + item.size * 0.5f;
        low = {std::min(low.x, local.x), std::min(low.y, local.y)};
        high = {std::max(high.x, local.x), std::max(high.y, local.y)};
    }
    // One index below the tile that holds `at`, as the margin on the low side. The limits keep the
    // conversion to int defined for huge values.
    const auto first = [](float at, float side) {
        const float index = std::floor(at / side);  // far off or not a number: no tile
        if (!(index > -1.0e6f)) return -1000000;
        return index < 1.0e6f ? static_cast<int>(index) - 1 : 1000000;
    };
    // Adding 2 to an index already lowered by 1 gives one tile beyond the high corner: with tiles
    // of 3.33 m and a corner at 7 m, the tile is 2, `first` gives 1 and the bound is 3, cut to the
    // last tile. When the image lies wholly off screen the range can come out empty and the loops
    // do nothing.
    const int i0 = std::max(0, first(low.x, tile.x)), i1 = std::min(across - 1, first(high.x, tile.x) + 2);
    const int j0 = std::max(0, first(low.y, tile.y)), j1 = std::min(along - 1, first(high.y, tile.y) + 2);

    const double angle = -static_cast<double>(item.rotation);
    const Tint tint = TintOf(item.image->color);
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            const Vec2 offset{tile.x * (static_cast<float>(i) + 0.5f),
                              tile.y * (static_cast<float>(j) + 0.5f)};
            // Each tile's centre is turned about the item's centre and the tile itself by the same
            // angle, so together they look like one rotated image.
            const Vec2 centre = item.centre + Rotated(offset - item.size * 0.5f, item.rotation);
            if (const auto rect = OnScreen(centre, tile, screen))
                tools.Image(item.image->sprite, *rect, tint, angle);
        }
    }
}

void WorldView::DrawVehicleLights(const Item& item, ScreenSize screen, DrawTools& tools) const {
    const double angle = -static_cast<double>(item.rotation);
    // The sprite spans the whole vehicle, so it is drawn with the same box and angle as the
    // vehicle's image.
    if (item.car->Brake() > 0.0f)
        if (const auto rect = OnScreen(item.centre, item.size, screen))
            tools.Sprite("brake-lights", *rect, kWhite, angle);

    const IndicatorState state = item.car->indicator;
    if (state == IndicatorState::Off || !IndicatorLit(tools.now)) return;
    // Limited to half of each side so that lights at opposite corners never overlap on a small
    // vehicle. For one of 1.8 × 4 m the light is 0.6 m and its centre lies 0.6 m across and 1.7 m
    // along, flush with the corner.
    const float light = std::min({kIndicatorLightMetres, item.size.x * 0.5f, item.size.y * 0.5f});
    const float across = item.size.x * 0.5f - light * 0.5f, along = item.size.y * 0.5f - light * 0.5f;
    const bool left = state == IndicatorState::Left || state == IndicatorState::All;
    const bool right = state == IndicatorState::Right || state == IndicatorState::All;
    for (const float side : {-1.0f, 1.0f}) {
        if ((side < 0.0f && !left) || (side > 0.0f && !right)) continue;
        for (const float end : {-1.0f, 1.0f}) {
            const Vec2 at = item.centre + Rotated({side * across, end * along}, item.rotation);
            if (const auto rect = OnScreen(at, {light, light}, screen))
                tools.Sprite("indicator-light", *rect, kWhite, angle);
        }
    }
}

}  // namespace rr::render
