#pragma once
// The ground, seen from above: every object outside the canvases that shows something, drawn at
// its position and rotation (metres, y up) through the camera (WorldCamera), in layers: the
// surface (ground, roads) with the obstacles' rings on it, solid things (buildings, walls), the
// rule markers, obstacles, vehicles;
// within a layer in hierarchy order. What lies outside the view is not drawn.
//
// An object's size on the ground is its Image's `size` when set, else its box collider's size,
// else its circle collider's diameter, else 1 × 1 m. An Image with a `tile` is that pattern
// repeated across its size (roads, the pavement, walls), only the tiles in view drawn, so a long
// road costs the texture of one tile. A vehicle (an object with a CarController)
// shows its brake lights while it brakes and its indicators blinking at kBlinkHz of real time as
// its `indicator` says.
//
// The camera frames the active player vehicle above the middle of the screen, looking ahead of it
// by its speed (WorldCamera); without one, the first vehicle shown, framed the same way standing,
// else the level's start (the shown object named "Start"), else the middle of what is on the
// ground.

#include <array>
#include <optional>
#include <vector>

#include "platform/engine/base/Math.hpp"
#include "platform/render/DrawTools.hpp"
#include "platform/render/WorldCamera.hpp"
#include "platform/render/WorldMarkers.hpp"

namespace rr {
class CarController;
class Engine;
class GameObject;
class Image;
}  // namespace rr

namespace rr::render {

class WorldView {
public:
    static constexpr double kBlinkHz = 1.5;
    static constexpr float kIndicatorLightMetres = 0.6f;  ///< side of an indicator light
    /// A signal head beside the road, upright on the screen whatever the road's heading, so that
    /// its lit lamp's place (red on top, green at the bottom) reads as well as its colour.
    static constexpr Vec2 kSignalHeadMetres{2.4f, 6.0f};
    static constexpr float kSignalHeadGapMetres = 0.6f;         ///< from the road's edge to the head
    static constexpr float kSignalHeadBeforeLineMetres = 4.0f;  ///< the head's middle, before its line
    static constexpr float kStopLineMetres = 0.8f;              ///< depth of a stop line
    /// The ring drawn on the road under an obstacle (HaloSprite), so that a 1 m cone reads at
    /// phone size: at least this wide, and wider than the obstacle by kObstacleHaloMargin.
    static constexpr float kObstacleHaloMetres = 2.8f;
    static constexpr float kObstacleHaloMargin = 1.8f;
    /// An obstacle is drawn at least this long (keeping its shape), a little over its collider.
    static constexpr float kObstacleMinMetres = 1.5f;
    static constexpr int kMaxRepeats = 1024;  ///< tiles of a repeated image, at most, a side

    /// Draws the ground of `engine`'s scenes; nothing when no object is on it.
    void Draw(Engine& engine, ScreenSize screen, DrawTools& tools);

    const WorldCamera& Camera() const { return m_camera; }
    /// Whether a vehicle's indicators are lit at real time `now`: the first half of each blink.
    static bool IndicatorLit(double now);

private:
    enum class Layer { Surface, Solid, Marker, Obstacle, Vehicle };
    static constexpr std::size_t kLayers = 5;

    struct Item {
        const GameObject* object = nullptr;
        const Image* image = nullptr;  ///< null: a marker's or a vehicle's own drawing
        const CarController* car = nullptr;
        Marker marker = Marker::None;
        Vec2 centre;
        Vec2 size;
        float rotation = 0.0f;
    };

    void Collect(const GameObject& object);
    /// `item` scaled up, keeping its shape, so that its longer side is at least `metres`.
    static Item Enlarged(Item item, float metres);
    void Add(Layer layer, const Item& item);
    std::optional<Vec2> CameraTarget(ScreenSize screen) const;
    /// The car the view frames: the driven player vehicle, else the first vehicle shown.
    const GameObject* FramedCar() const;
    void DrawItem(const Item& item, ScreenSize screen, DrawTools& tools) const;
    /// The ring under an obstacle, drawn over the surface and below everything else.
    void DrawHalo(const Item& item, ScreenSize screen, DrawTools& tools) const;
    /// A traffic signal's stop line and head, or a crossing's zebra and head.
    void DrawSignal(const Item& item, ScreenSize screen, DrawTools& tools) const;
    void DrawVehicleLights(const Item& item, ScreenSize screen, DrawTools& tools) const;
    /// Whether `image` is a repeated pattern (a finite, positive tile).
    static bool Repeats(const Image& image);
    void DrawRepeated(const Item& item, ScreenSize screen, DrawTools& tools) const;
    /// The pixel rectangle of a `size` box centred at `centre`; nullopt when it is out of view.
    std::optional<ScreenRect> OnScreen(Vec2 centre, Vec2 size, ScreenSize screen) const;

    std::array<std::vector<Item>, kLayers> m_layers;  // refilled every frame, storage kept
    const GameObject* m_start = nullptr;              // this frame's only
    Vec2 m_min, m_max;
    bool m_any = false;
    WorldCamera m_camera;
};

}  // namespace rr::render
