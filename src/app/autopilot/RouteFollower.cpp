#include "app/autopilot/RouteFollower.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rr {
namespace {

constexpr float kRadToDeg = 1.0f / kDegToRad;
constexpr float kSlowestBend = 1.5f;      // m/s: no planned bend asks for less
constexpr float kSpeedStep = 0.25f;       // m/s between the bend speeds tried
constexpr float kStraightDegrees = 1.0f;  // a smaller change of direction is no corner
constexpr float kCornerShare = 0.45f;     // of the shorter straight beside it, a corner's most
constexpr std::size_t kSearchBack = 5;    // points searched behind the progress
constexpr std::size_t kSearchAhead = 30;  // and ahead of it

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : Vec2{};
}
float DistanceSquared(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return Dot(d, d);
}

}  // namespace

std::vector<Vec2> OffsetRoute(std::span<const Vec2> nodes, float toRight) {
    std::vector<Vec2> route;
    route.reserve(nodes.size());
    for (Vec2 node : nodes)
        if (route.empty() || DistanceSquared(node, route.back()) > 1e-6f) route.push_back(node);
    if (route.size() < 2 || toRight == 0.0f || !std::isfinite(toRight)) return route;

    // The right of each straight; a node moves by the mean of its straights' rights, scaled so
    // that it lies `toRight` from both (a mitre). Reversals (no corner to mitre) move sideways.
    const auto rightOf = [](Vec2 from, Vec2 to) {
        const Vec2 d = Normalised(to - from);
        return Vec2{d.y, -d.x};
    };
    std::vector<Vec2> moved(route.size());
    for (std::size_t i = 0; i < route.size(); ++i) {
        const Vec2 in = i > 0 ? rightOf(route[i - 1], route[i]) : rightOf(route[i], route[i + 1]);
        const Vec2 out = i + 1 < route.size() ? rightOf(route[i], route[i + 1]) : in;
        const float cosine = Dot(in, out);
        const Vec2 mitre = cosine > -0.9f ? (in + out) * (1.0f / (1.0f + cosine)) : in;
        moved[i] = route[i] + mitre * toRight;
    }
    return moved;
}

float SteeringGeometry::LockAt(float speed) const {
    const float share = std::min(std::abs(speed) / std::max(topSpeed, 0.1f), 1.0f);
    return lockDegrees + (lockDegreesAtTop - lockDegrees) * share;
}

RouteFollower::RouteFollower(RouteSettings settings) : m_settings(settings) {}

// --- planning -------------------------------------------------------------------------------

bool RouteFollower::Plan(std::span<const Vec2> nodes, const SteeringGeometry& geometry, float cruiseSpeed) {
    m_points.clear();
    m_corners.clear();
    m_progress = 0;
    m_located = false;
    m_geometry = geometry;

    std::vector<Vec2> route;
    route.reserve(nodes.size());
    for (Vec2 node : nodes)
        if (route.empty() || DistanceSquared(node, route.back()) > 1e-6f) route.push_back(node);
    if (route.size() < 2 || !(cruiseSpeed > 0.0f)) return false;

    AddPoint(route.front(), 0.0f);
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        const Vec2 in = route[i] - route[i - 1];
        const Vec2 out = route[i + 1] - route[i];
        const Vec2 dirIn = Normalised(in);
        const Vec2 dirOut = Normalised(out);
        const float turn = std::acos(std::clamp(Dot(dirIn, dirOut), -1.0f, 1.0f));
        if (turn * kRadToDeg < kStraightDegrees) continue;

        // The arc meets both straights at `tangent` metres from the node; the radius shrinks
        // where the straights are too short for the wanted one.
        const float halfTan = std::tan(turn * 0.5f);
        const float tangent =
            std::min(m_settings.cornerRadius * halfTan, kCornerShare * std::min(in.Length(), out.Length()));
        const float radius = tangent / halfTan;
        const bool left = Cross(dirIn, dirOut) > 0.0f;

        const Vec2 arcStart = route[i] - dirIn * tangent;
        AddStraight(arcStart);
        const Vec2 towardsCentre = left ? Vec2{-dirIn.y, dirIn.x} : Vec2{dirIn.y, -dirIn.x};
        const Vec2 centre = arcStart + towardsCentre * radius;
        const Vec2 fromCentre = arcStart - centre;
        const float arcBegins = m_points.back().s;
        AddArc(centre, radius, std::atan2(fromCentre.y, fromCentre.x), left ? turn : -turn);

        Corner corner;
        corner.at = arcBegins + radius * turn * 0.5f;
        corner.end = m_points.back().s;
        if (turn * kRadToDeg >= m_settings.turnDegrees) corner.turn = left ? Turn::Left : Turn::Right;
        m_corners.push_back(corner);
    }
    AddStraight(route.back());
    PlanSpeeds(cruiseSpeed);
    return true;
}

void RouteFollower::AddPoint(Vec2 at, float curvature) {
    Point point;
    point.at = at;
    point.curvature = curvature;
    if (!m_points.empty()) {
        const float step = (at - m_points.back().at).Length();
        if (step < 1e-4f) return;
        point.s = m_points.back().s + step;
    }
    m_points.push_back(point);
}

void RouteFollower::AddStraight(Vec2 to) {
    const Vec2 from = m_points.back().at;
    const float length = (to - from).Length();
    const int steps = std::max(1, static_cast<int>(std::ceil(length / m_settings.spacing)));
    for (int k = 1; k <= steps; ++k)
        AddPoint(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)), 0.0f);
}

void RouteFollower::AddArc(Vec2 centre, float radius, float startAngle, float sweep) {
    const int steps = std::max(1, static_cast<int>(std::ceil(radius * std::abs(sweep) / m_settings.spacing)));
    const float curvature = std::copysign(1.0f / radius, sweep);
    for (int k = 1; k <= steps; ++k) {
        const float angle = startAngle + sweep * (static_cast<float>(k) / static_cast<float>(steps));
        AddPoint(centre + Vec2{std::cos(angle), std::sin(angle)} * radius, curvature);
    }
}

float RouteFollower::BendSpeed(float curvature, float cruiseSpeed) const {
    const float bend = std::abs(curvature);
    if (bend <= 0.0f) return cruiseSpeed;
    const float wheel = std::atan(m_geometry.wheelbase * bend) * kRadToDeg;
    for (float speed = cruiseSpeed; speed > kSlowestBend; speed -= kSpeedStep) {
        const bool gripHolds = speed * speed * bend <= m_settings.lateralAccel;
        const bool lockReaches = wheel <= m_settings.lockShare * m_geometry.LockAt(speed);
        if (gripHolds && lockReaches) return speed;
    }
    return kSlowestBend;
}

void RouteFollower::PlanSpeeds(float cruiseSpeed) {
    for (Point& point : m_points) point.speed = BendSpeed(point.curvature, cruiseSpeed);
    // Braking distances, from the end back: no point may be faster than the car can shed by the
    // next, and the route ends standing.
    m_points.back().speed = 0.0f;
    for (std::size_t i = m_points.size() - 1; i-- > 0;) {
        const float gap = m_points[i + 1].s - m_points[i].s;
        const float reachable =
            std::sqrt(m_points[i + 1].speed * m_points[i + 1].speed + 2.0f * m_settings.deceleration * gap);
        m_points[i].speed = std::min(m_points[i].speed, reachable);
    }
}

// --- following ------------------------------------------------------------------------------

Guidance RouteFollower::Follow(Vec2 position, float headingDegrees, float speed) {
    Guidance guidance;
    if (m_points.empty()) return guidance;

    std::size_t first = 0;
    std::size_t last = m_points.size() - 1;
    if (m_located) {
        first = m_progress > kSearchBack ? m_progress - kSearchBack : 0;
        last = std::min(last, m_progress + kSearchAhead);
    }
    float nearest = DistanceSquared(position, m_points[first].at);
    m_progress = first;
    for (std::size_t i = first + 1; i <= last; ++i) {
        const float d = DistanceSquared(position, m_points[i].at);
        if (d < nearest) {
            nearest = d;
            m_progress = i;
        }
    }
    m_located = true;

    const float progress = m_points[m_progress].s;
    const float lookAhead = std::clamp(m_settings.lookAheadMin + m_settings.lookAheadPerSpeed * speed,
                                       m_settings.lookAheadMin, m_settings.lookAheadMax);
    const Vec2 target = m_points[IndexAt(progress + lookAhead)].at;

    // Pure pursuit: the arc through the car and the target, tangent to the car's heading, has
    // curvature 2 x / d² (x the target's offset to the right, d its distance).
    const Vec2 forward = Rotated({0.0f, 1.0f}, headingDegrees);
    const Vec2 right{forward.y, -forward.x};
    const Vec2 toTarget = target - position;
    const float distanceSquared = Dot(toTarget, toTarget);
    if (distanceSquared > 1e-4f) {
        const float curvature = 2.0f * Dot(toTarget, right) / distanceSquared;
        const float wheel = std::atan(curvature * m_geometry.wheelbase) * kRadToDeg;
        const float lock = m_geometry.LockAt(speed);
        guidance.steer = lock > 0.0f ? std::clamp(wheel / lock, -1.0f, 1.0f) : 0.0f;
        // A target behind the car (knocked off its line): turn towards it at full lock.
        if (Dot(toTarget, forward) < 0.0f) guidance.steer = Dot(toTarget, right) < 0.0f ? -1.0f : 1.0f;
    }

    // The speed a little ahead, so that braking for a bend begins before the car is in it; short
    // of the end, so that the car rolls up to it and stops there.
    const std::size_t end = m_points.size() - 1;
    guidance.speed = m_progress >= end ? 0.0f : m_points[std::min(m_progress + 2, end - 1)].speed;
    guidance.signal = SignalAt(progress);
    guidance.remaining = Length() - progress;
    return guidance;
}

std::size_t RouteFollower::IndexAt(float s) const {
    auto it = std::lower_bound(m_points.begin(), m_points.end(), s,
                               [](const Point& p, float value) { return p.s < value; });
    if (it == m_points.end()) return m_points.size() - 1;
    return static_cast<std::size_t>(it - m_points.begin());
}

Turn RouteFollower::SignalAt(float s) const {
    for (const Corner& corner : m_corners) {
        if (corner.turn == Turn::None || s > corner.end) continue;
        return corner.at - s <= m_settings.signalDistance ? corner.turn : Turn::None;
    }
    return Turn::None;
}

float RouteFollower::Progress() const {
    return m_points.empty() ? 0.0f : m_points[m_progress].s;
}

float RouteFollower::Length() const {
    return m_points.empty() ? 0.0f : m_points.back().s;
}

}  // namespace rr
