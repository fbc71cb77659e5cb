/*
 * Turns flips of an animator's "Gone" into timed poses: At finds or adds the element's track,
 * restarts its clock when the flag changes and eases the elapsed time, while EndFrame drops tracks
 * whose reference has become empty.
 */
#include "platform/render/SlideAnimations.hpp"

#include <algorithm>

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace rr::render {

SlideAnimations::Pose SlideAnimations::At(const GameObject& object, const Animator& animator, double now) {
    const bool gone = animator.GetBool("Gone");
    auto track = std::find_if(m_tracks.begin(), m_tracks.end(),
                              [&](const Track& t) { return t.object.Get() == &object; });
    if (track == m_tracks.end()) {
        // Not moving, so progress stays 1: hidden at once, or at rest.
        m_tracks.push_back({Ref<const GameObject>(&object), gone, now, false});
        track = m_tracks.end() - 1;
    } else if (track->gone != gone) {
        track->gone = gone;
        track->since = now;
        track->moving = true;
    }
    float progress = 1.0f;
    if (track->moving) progress = static_cast<float>(std::clamp((now - track->since) / kSeconds, 0.0, 1.0));
    // Smoothstep: 0.0625 s in, progress 0.25 eases to 0.156, so a leaving element has offset
    // -0.156 and alpha 0.844.
    const float eased = progress * progress * (3.0f - 2.0f * progress);
    if (gone) {
        if (progress >= 1.0f) return {true, 0.0f, 0.0f};
        return {false, -eased, 1.0f - eased};
    }
    return {false, 1.0f - eased, eased};
}

void SlideAnimations::EndFrame() {
    std::erase_if(m_tracks, [](const Track& t) { return !t.object; });
}

}  // namespace rr::render
