#pragma once
// Plain values that UI and audio components hold: colours and synthesised audio clips.

#include <string>

#include "platform/engine/core/FieldCodec.hpp"

namespace rr {

/// Components 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

/// A sound described rather than recorded, so the game ships no binary assets: a tone (Hz, 0 for
/// none) mixed with noise (0..1), lasting `length` seconds.
struct AudioClip {
    std::string name;
    float tone = 0.0f;
    float noise = 0.0f;
    float length = 0.0f;
    bool IsEmpty() const { return length <= 0.0f; }
};

template <>
struct FieldCodec<Color> {
    /// [r, g, b] or [r, g, b, a].
    static ReadResult Read(const Json& j, Color& out, const ReadContext&);
    static FieldValue ToValue(const Color& c);
};

template <>
struct FieldCodec<AudioClip> {
    /// {"name": "crash", "tone": 110, "noise": 0.6, "length": 0.5}
    static ReadResult Read(const Json& j, AudioClip& out, const ReadContext&);
    static FieldValue ToValue(const AudioClip& c) { return {c.name}; }
};

}  // namespace rr
