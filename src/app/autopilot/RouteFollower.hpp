#pragma once
// A level's route as a careful driver takes it. The route's nodes are road-centre points joined
// by straights; the plan rounds every corner into an arc, samples the path every metre and gives
// each point the speed that the turns and the end of the route ahead allow. Following it is pure
// pursuit: steer onto the arc that reaches a point a little way ahead, farther ahead the faster
// the car goes.
//
// Units: metres, metres per second, degrees. Headings as the engine's: 0 faces +y, growing
// counter-clockwise; a positive steer turns right (clockwise).

#include <cstddef>
#include <span>
#include <vector>

#include "platform/engine/base/Math.hpp"

namespace rr {

/// What a driver knows of a car's steering: how far its front wheels turn at each speed.
struct SteeringGeometry {
    float wheelbase = 2.6f;         ///< m; the turning radius is wheelbase / tan(wheel angle)
    float lockDegrees = 35.0f;      ///< wheel angle at full lock when slow
    float lockDegreesAtTop = 8.0f;  ///< wheel angle at full lock at topSpeed
    float topSpeed = 60.0f / 3.6f;  ///< m/s; the lock narrows linearly up to this speed

    /// The wheel angle at full lock at `speed` m/s, degrees.
    float LockAt(float speed) const;
};

struct RouteSettings {
    float cornerRadius = 9.0f;       ///< m; less where the straights beside a corner are short
    float spacing = 1.0f;            ///< m between planned points
    float lateralAccel = 2.5f;       ///< m/s² a planned turn may ask of the tyres
    float deceleration = 2.5f;       ///< m/s² of planned braking before turns and the route's end
    float lockShare = 0.85f;         ///< share of full lock a planned turn may use
    float lookAheadMin = 4.0f;       ///< m
    float lookAheadMax = 12.0f;      ///< m
    float lookAheadPerSpeed = 0.6f;  ///< s: look-ahead grows by this many metres per m/s
    float signalDistance = 45.0f;    ///< m before a corner at which its turn is signalled
    float turnDegrees = 30.0f;       ///< smaller changes of direction are no turn to signal
};

/// The route `nodes` (road-centre points) moved `toRight` metres to the right of the direction of
/// travel (negative: to the left), each straight parallel to its own: the middle of the lane a
/// driver keeps to. Corners move along the bisector of their two straights; repeated nodes are
/// dropped.
std::vector<Vec2> OffsetRoute(std::span<const Vec2> nodes, float toRight);

/// A turn of the route, as the indicators show it.
enum class Turn { None, Left, Right };

/// What the route asks of the driver at the car's place.
struct Guidance {
    float steer = 0.0f;        ///< -1 (full left) .. 1 (full right)
    float speed = 0.0f;        ///< m/s the road ahead allows here
    Turn signal = Turn::None;  ///< the turn to signal now
    float remaining = 0.0f;    ///< m along the route to its end
};

class RouteFollower {
public:
    explicit RouteFollower(RouteSettings settings = {});

    /// Plans the route through `nodes` for a car steering as `geometry` at no more than
    /// `cruiseSpeed` m/s. Repeated nodes are skipped. False (and nothing planned) when fewer than
    /// two distinct nodes remain or the speed is not positive.
    bool Plan(std::span<const Vec2> nodes, const SteeringGeometry& geometry, float cruiseSpeed);
    bool IsPlanned() const { return !m_points.empty(); }

    /// Moves the car's progress to the planned point nearest `position` (searching a short way
    /// back and ahead of the last progress, so that a route crossing itself is not skipped), then
    /// gives the steering towards the path ahead, the speed it allows and the turn to signal.
    /// Without a plan: no steering, no speed.
    Guidance Follow(Vec2 position, float headingDegrees, float speed);

    /// Metres along the route of the car's progress, and the route's whole length.
    float Progress() const;
    float Length() const;

private:
    struct Point {
        Vec2 at;
        float s = 0.0f;          ///< m along the path
        float curvature = 0.0f;  ///< 1/m, positive turning left
        float speed = 0.0f;      ///< m/s allowed here
    };
    struct Corner {
        float at = 0.0f;   ///< m along the path of the corner's middle
        float end = 0.0f;  ///< m along the path where its arc ends
        Turn turn = Turn::None;
    };

    void AddStraight(Vec2 to);
    void AddArc(Vec2 centre, float radius, float startAngle, float sweep);
    void AddPoint(Vec2 at, float curvature);
    void PlanSpeeds(float cruiseSpeed);
    /// The fastest speed up to `cruiseSpeed` at which the car takes a bend of `curvature`.
    float BendSpeed(float curvature, float cruiseSpeed) const;
    std::size_t IndexAt(float s) const;
    Turn SignalAt(float s) const;

    RouteSettings m_settings;
    SteeringGeometry m_geometry;
    std::vector<Point> m_points;
    std::vector<Corner> m_corners;
    std::size_t m_progress = 0;
    bool m_located = false;  // progress found once by a search of the whole route
};

}  // namespace rr
