/*
 * Sums frame times and, at each look, credits or drops the whole sum.
 */
#include "level/PavementWatch.hpp"

#include <cmath>

#include "level/DrivingRecord.hpp"
#include "level/RoadArea.hpp"

namespace rr {

void PavementWatch::Advance(float seconds, Vec2 position, float speedKmh, const RoadArea& roads,
                            DrivingRecord& record) {
    if (!(seconds > 0.0f)) return;
    m_sinceLook += seconds;
    if (m_sinceLook < kCheckSeconds) return;
    // Three frames of 0.1 s give a stretch of 0.3, not 0.25.
    const float stretch = m_sinceLook;
    m_sinceLook = 0.0f;
    // Without road surfaces every position would count as pavement.
    if (roads.Empty() || std::fabs(speedKmh) < kMovingKmh || roads.Contains(position)) return;
    record.OnPavement(stretch);
}

}  // namespace rr
