/*
 * Guides the driver along the selected level's route. Start turns the waypoints into a polyline
 * and sorts the rule points by their arc length on it. Update then follows the first target that
 * is shown and not behind the car; Recheck redoes the target, the arrow and the distance only when
 * something relevant has changed, while the wrong-way timer runs each frame on the last distance.
 * An m_next equal to m_targets.size() means no target, and both Hide and Start use it to force a
 * fresh check.
 */
#include "level/RouteGuide.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "level/GamePlayScript.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Time.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

/// The tags of the rule points the arrow leads to; obstacles are not among them.
constexpr std::array<std::string_view, 7> kRulePointTags = {
    "Com", "Indi", "IndiOff", "IndiCheck", "Diversion", "Trafficsignal", "Pedestrain"};
/// A rule point this far behind the car's place on the route counts as passed.
constexpr float kBehind = 3.0f;

bool IsRulePoint(std::string_view tag) {
    return std::find(kRulePointTags.begin(), kRulePointTags.end(), tag) != kRulePointTags.end();
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Walks the whole subtree depth first, parents before their children, without testing whether an
// object is active.
void CollectRulePoints(const GameObject& object, std::vector<Ref<GameObject>>& out) {
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.Child(i);
        if (IsRulePoint(child.Tag())) out.emplace_back(child);
        CollectRulePoints(child, out);
    }
}

const GameObject* FindRoute(const GameObject& level) {
    for (std::size_t i = 0; i < level.ChildCount(); ++i)
        if (level.Child(i)->Name() == "Route") return level.Child(i);
    return nullptr;
}

}  // namespace

void RouteGuide::Start() {
    GamePlayScript* game = GamePlayScript::Instance.Get();
    const GameObject* level = nullptr;
    // The sign is tested before the cast, because a negative level number would turn into a huge
    // unsigned index.
    if (game && Selection::Current().levelno >= 0 &&
        static_cast<std::size_t>(Selection::Current().levelno) < game->Levels.size())
        level = game->Levels[static_cast<std::size_t>(Selection::Current().levelno)].Get();
    if (game) m_car = game->SelectedVehicle();
    if (level) {
        if (const GameObject* route = FindRoute(*level))
            for (std::size_t i = 0; i < route->ChildCount(); ++i)
                m_route.push_back(route->Child(i)->Position());
        std::vector<Ref<GameObject>> points;
        CollectRulePoints(*level, points);
        for (const Ref<GameObject>& point : points)
            if (const GameObject* p = point.Get())
                m_targets.push_back({point, DistanceAlong(m_route, p->Position())});
        // The stable sort keeps hierarchy order for equal distances. With fewer than two waypoints
        // every distance is 0, so the targets are then met in hierarchy order.
        std::stable_sort(m_targets.begin(), m_targets.end(),
                         [](const Target& a, const Target& b) { return a.along < b.along; });
    }
    if (level && m_route.size() < 2)
        Log::Error("RouteGuide: " + level->Name() +
                   " has no \"Route\" of two waypoints or more; the arrow "
                   "points straight at each rule point");
    if (GameObject* shown = arrow.Get()) {
        m_arrowRect = shown->GetComponent<RectTransform>();
        m_arrowText = shown->GetComponent<Text>();
    }
    m_next = m_targets.size();
    // Both shown flags begin as true, so these first calls get past the early return and really
    // deactivate the objects.
    ShowArrow(false);
    ShowWrongWay(false);
}

void RouteGuide::Update() {
    const GameObject* car = m_car.Get();
    const GamePlayScript* game = GamePlayScript::Instance.Get();
    if (!car || !car->ActiveInHierarchy() || !game || game->DriveEnded()) {
        Hide();
        return;
    }
    // The arrow and the distance change little over a short way: they are worked out again once
    // the car has gone kRecheckMetres, the point aimed at has been met, or the screen has changed.
    const Vec2 carPosition = car->Position();
    const Vec2 moved = carPosition - m_checkedAt;
    const ScreenSize screen = Engine::Current().GetScreenSize();
    // While there is no target this holds on each frame, so guidance starts again as soon as a
    // target is available. The distance is compared squared, which spares a square root.
    const bool recheck = m_next == m_targets.size() ||
                         moved.x * moved.x + moved.y * moved.y >= kRecheckMetres * kRecheckMetres ||
                         !TargetShown(m_next) || screen.width != m_checkedFor.width ||
                         screen.height != m_checkedFor.height || KeepingClear() != m_keptClear;
    if (recheck) Recheck(carPosition, screen);
    if (m_next == m_targets.size()) {
        Hide();
        return;
    }
    // Away from the target: further than the closest the car has come to it.
    const float dt = Time::DeltaTime();
    // The margin keeps small detours from counting: if the closest was 20 m, the timer runs only
    // beyond 22 m. Coming back within the margin sets it to zero.
    const bool away = m_distance > m_closest + kAwayMargin;
    if (!away)
        m_awaySeconds = 0.0f;
    else if (dt > 0.0f)
        m_awaySeconds += dt;
    ShowWrongWay(m_awaySeconds >= kWrongWaySeconds);
}

void RouteGuide::Recheck(Vec2 carPosition, ScreenSize screen) {
    m_checkedAt = carPosition;
    m_checkedFor = screen;
    const float carAlong = DistanceAlong(m_route, carPosition);
    const std::size_t next = NextTarget(carAlong);
    if (next != m_next) {
        m_next = next;
        // A new target starts with no closest distance; the huge value makes the minimum below
        // take the first one measured.
        m_closest = 1e30f;
        m_awaySeconds = 0.0f;
    }
    if (m_next == m_targets.size()) return;
    // NextTarget only returns an index whose object resolved and is active, so Get() is not null
    // here.
    const Vec2 target = m_targets[m_next].point.Get()->Position();
    const bool onRoute = m_route.size() >= 2;
    // The aim never passes the target. With the car at 50 m, a target at 90 m gives an aim at 62
    // m, and one at 58 m gives 58 m.
    const Vec2 aim =
        onRoute ? PointAt(m_route, std::min(carAlong + kAimAhead, m_targets[m_next].along)) : target;
    Place(carPosition, aim, target, screen);
    // Adds the gap along the route to the car's offset from it: a car at 50 m and 4 m off the
    // route is 34 m from a target at 80 m. The absolute value covers a target slightly behind the
    // car.
    m_distance = onRoute ? std::fabs(m_targets[m_next].along - carAlong) +
                               (carPosition - PointAt(m_route, carAlong)).Length()
                         : (target - carPosition).Length();
    m_closest = std::min(m_closest, m_distance);
}

bool RouteGuide::TargetShown(std::size_t i) const {
    if (i >= m_targets.size()) return false;
    const GameObject* point = m_targets[i].point.Get();
    return point && point->ActiveInHierarchy();
}

void RouteGuide::Hide() {
    ShowArrow(false);
    ShowWrongWay(false);
    // Dropping the target makes the next Recheck that finds one reset the closest distance and the
    // away time.
    m_next = m_targets.size();
}

std::size_t RouteGuide::NextTarget(float carAlong) const {
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        if (!TargetShown(i)) continue;
        // With the car at 100 m, a point at 98 m is still a target but one at 96 m is skipped.
        // Without a usable route there is no order to judge by, so only visibility counts.
        if (m_route.size() >= 2 && m_targets[i].along < carAlong - kBehind) continue;
        return i;
    }
    return m_targets.size();
}

void RouteGuide::Place(Vec2 carPosition, Vec2 aim, Vec2 target, ScreenSize screen) {
    // Recorded before any early return, otherwise Update would see a difference and recheck on
    // each frame.
    m_keptClear = KeepingClear();
    if (!arrow.Get()) return;
    ShowArrow(true);
    Vec2 direction = aim - carPosition;
    // On top of the aim point there is no direction to take, so the target itself is used; if that
    // is as close, the arrow stays as it was.
    if (direction.Length() < 0.01f) direction = target - carPosition;
    const float length = direction.Length();
    if (length < 0.01f) return;
    const Vec2 unit = direction * (1.0f / length);

    // The screen in canvas units, and the ground it shows around the car.
    const float w = static_cast<float>(std::max(screen.width, 1)),
                h = static_cast<float>(std::max(screen.height, 1));
    // The geometric mean of the width and height ratios to 1920 by 1080. At 1280 by 720 it is
    // 0.667, which gives a half size of 960 by 540 units and 33.75 units per metre.
    const float scale = std::sqrt((w / 1920.0f) * (h / 1080.0f));  // pixels per canvas unit
    const float unitsPerMetre = std::min(w, h) / kViewMetresAcross / scale;
    const Vec2 half{w / scale / 2.0f, h / scale / 2.0f};
    const Vec2 toTarget = (target - carPosition) * unitsPerMetre;
    // Canvas y points up, so the top and bottom insets give different limits. With a half size of
    // 960 by 540 they are 370 up, 210 down and 760 to each side.
    const float up = half.y - kTopInset, down = half.y - kBottomInset, side = half.x - kSideInset;
    const bool inView = std::fabs(toTarget.x) < side && toTarget.y < up && -toTarget.y < down;

    Vec2 at = unit * kRingRadius;
    if (!inView) {
        // Out along the aim's direction to the inset edge of the screen.
        const float tx = std::fabs(unit.x) > 1e-4f ? side / std::fabs(unit.x) : 1e9f;
        // The nearer of the two edges decides. For the direction (0.8, 0.6) with limits 760 and
        // 370, tx is 950 and ty about 617, so the arrow lands near (493, 370). The 1e9 stands in
        // for an edge that a nearly parallel direction does not reach.
        const float ty = std::fabs(unit.y) > 1e-4f ? (unit.y > 0.0f ? up : down) / std::fabs(unit.y) : 1e9f;
        at = unit * std::max(kRingRadius, std::min(tx, ty));
    }
    if (RectTransform* rect = m_arrowRect.Get()) {
        rect->anchor = {0.5f, 0.5f};
        rect->position = StepAside(at, half, screen);
    }
    const char* glyph = ArrowFor(unit);
    // Comparing pointers is enough, as ArrowFor returns entries of one static table; the text is
    // rewritten only when the sector changes.
    if (glyph != m_shownGlyph)
        if (Text* text = m_arrowText.Get()) {
            text->text.assign(glyph);
            m_shownGlyph = glyph;
        }
}

bool RouteGuide::KeepingClear() const {
    for (const Ref<GameObject>& panel : keepClearOf)
        if (const GameObject* p = panel.Get(); p && p->ActiveInHierarchy()) return true;
    return false;
}

Vec2 RouteGuide::StepAside(Vec2 at, Vec2 half, ScreenSize screen) const {
    const RectTransform* rect = m_arrowRect.Get();
    if (!m_keptClear || !rect) return at;
    const Vec2 size = rect->sizeDelta;
    const Vec2 centre = half + at;  // canvas units from the bottom left, as CanvasRectOf gives
    for (const Ref<GameObject>& panel : keepClearOf) {
        const GameObject* p = panel.Get();
        if (!p || !p->ActiveInHierarchy()) continue;
        const std::optional<CanvasRect> r = CanvasRectOf(*p, screen);
        if (!r) continue;
        // Two rectangles overlap when their centres are closer than half their summed sizes on
        // both axes.
        const bool under =
            std::fabs(centre.x - (r->min.x + r->size.x / 2.0f)) < (r->size.x + size.x) / 2.0f &&
            std::fabs(centre.y - (r->min.y + r->size.y / 2.0f)) < (r->size.y + size.y) / 2.0f;
        // Level with the panel's middle, and back to an offset from the screen's middle. For a
        // panel starting at x 600 and an arrow 80 wide, x is 600 - 24 - 40 = 536, or -424 when
        // half the width is 960. The new place is not tested against the other panels.
        if (under) return Vec2{r->min.x - kAsideGap - size.x / 2.0f, r->min.y + r->size.y / 2.0f} - half;
    }
    return at;
}

const char* RouteGuide::ArrowFor(Vec2 direction) {
    // Eight sectors of 45 degrees, counter-clockwise from +x.
    static constexpr const char* kArrows[8] = {"\u2192", "\u2197", "\u2191", "\u2196",
                                               "\u2190", "\u2199", "\u2193", "\u2198"};
    const float angle = std::atan2(direction.y, direction.x);  // -pi..pi
    const int sector = static_cast<int>(std::lround(angle / (3.14159265f / 4.0f)));
    // The remainder of a negative number is negative in C++, so 8 is added first. Direction (1,
    // -1) gives sector -1 and index 7; -4 and 4 both give index 4, left.
    return kArrows[((sector % 8) + 8) % 8];
}

// Projects the point on each segment and keeps the nearest. On the route (0,0), (10,0), (10,10),
// the point (12, 4) is 2 m from the second segment at t 0.4, so the result is 14. On a tie the
// earlier segment wins; fewer than two points give 0.
float RouteGuide::DistanceAlong(const std::vector<Vec2>& route, Vec2 point) {
    float best = 1e30f, bestAlong = 0.0f, walked = 0.0f;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec2 a = route[i], segment = route[i + 1] - route[i];
        const float length = segment.Length();
        const float t =
            length > 0.0f ? std::clamp(Dot(point - a, segment) / (length * length), 0.0f, 1.0f) : 0.0f;
        const float distance = (a + segment * t - point).Length();
        if (distance < best) {
            best = distance;
            bestAlong = walked + t * length;
        }
        walked += length;
    }
    return bestAlong;
}

Vec2 RouteGuide::PointAt(const std::vector<Vec2>& route, float along) {
    if (route.empty()) return {};
    float walked = 0.0f;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec2 segment = route[i + 1] - route[i];
        const float length = segment.Length();
        // The reverse of DistanceAlong: 14 on that route is 4 m into the second segment, (10, 4).
        // Segments of no length are passed over to avoid dividing by zero, and a negative distance
        // gives the start.
        if (along <= walked + length && length > 0.0f)
            return route[i] + segment * (std::max(along - walked, 0.0f) / length);
        walked += length;
    }
    return route.back();
}

void RouteGuide::ShowArrow(bool shown) {
    // Called from many places each frame, so SetActive is reached only on a change.
    if (shown == m_arrowShown) return;
    m_arrowShown = shown;
    if (GameObject* object = arrow.Get()) object->SetActive(shown);
}

void RouteGuide::ShowWrongWay(bool shown) {
    if (shown == m_wrongWayShown) return;
    m_wrongWayShown = shown;
    if (GameObject* object = wrongWay.Get()) object->SetActive(shown);
}

void RouteGuide::Describe(TypeBuilder<RouteGuide>& t) {
    t.Field("arrow", &RouteGuide::arrow)
        .Field("wrongWay", &RouteGuide::wrongWay)
        .Field("keepClearOf", &RouteGuide::keepClearOf);
}

}  // namespace rr
