#pragma once
// Reading interleaved stereo 16-bit samples the way an ear would judge them: how loud, and at
// what pitch (from the left channel's zero crossings).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace rr::test {

using Stereo = std::span<const std::int16_t>;

/// Frames `from` .. `from + count` (clipped to what there is).
inline Stereo Frames(Stereo samples, std::size_t from, std::size_t count) {
    const std::size_t frames = samples.size() / 2;
    from = std::min(from, frames);
    count = std::min(count, frames - from);
    return samples.subspan(2 * from, 2 * count);
}

inline int Peak(Stereo samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

/// Mean of |sample|, both channels.
inline double MeanLevel(Stereo samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (std::int16_t s : samples) sum += std::abs(static_cast<double>(s));
    return sum / static_cast<double>(samples.size());
}

/// The pitch of the left channel, in Hz, from its upward zero crossings.
inline double CrossingHz(Stereo samples, int sampleRate) {
    const std::size_t frames = samples.size() / 2;
    if (frames < 2) return 0.0;
    int crossings = 0;
    for (std::size_t i = 1; i < frames; ++i)
        if (samples[2 * (i - 1)] < 0 && samples[2 * i] >= 0) ++crossings;
    return crossings * static_cast<double>(sampleRate) / static_cast<double>(frames);
}

/// The first frame at or after `from` whose samples are not both 0; `frames` when there is none.
inline std::size_t FirstSound(Stereo samples, std::size_t from = 0) {
    const std::size_t frames = samples.size() / 2;
    for (std::size_t i = from; i < frames; ++i)
        if (samples[2 * i] != 0 || samples[2 * i + 1] != 0) return i;
    return frames;
}

}  // namespace rr::test
