#pragma once
// The garage's slide: a UI element with an Animator whose "Gone" is on slides out to the left and
// fades, and one whose "Gone" goes off slides in from the right, over kSeconds of real time. An
// element first seen with "Gone" on is simply not drawn, one seen with it off is at rest. The
// animation's state (when each element last changed) lives here, never in the components.

#include <vector>

#include "platform/engine/base/Ref.hpp"

namespace rr {
class Animator;
class GameObject;
}  // namespace rr

namespace rr::render {

class SlideAnimations {
public:
    static constexpr double kSeconds = 0.25;

    /// Where an element is drawn now.
    struct Pose {
        bool hidden = false;  ///< out of view: draw neither it nor its children
        float offset = 0.0f;  ///< horizontal offset, in widths of its own rectangle (+ right)
        float alpha = 1.0f;
    };

    /// The pose of `object`, driven by `animator`, at real time `now` (seconds).
    Pose At(const GameObject& object, const Animator& animator, double now);

    /// Forgets elements that are gone.
    void EndFrame();

private:
    struct Track {
        Ref<const GameObject> object;
        bool gone = false;
        double since = 0.0;
        bool moving = false;  // false: at rest since first seen
    };

    std::vector<Track> m_tracks;
};

}  // namespace rr::render
