/*
 * Reads colours and audio clips from scene JSON and turns a colour back into a field value. Both
 * readers gather into a local and assign the output only at the end, so a failed read leaves the
 * target as it was.
 */
#include "platform/engine/core/UiTypes.hpp"

namespace rr {

ReadResult FieldCodec<Color>::Read(const Json& j, Color& out, const ReadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return Expected("[r, g, b] or [r, g, b, a]", j);
    // Starting from ones makes a missing alpha opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return JsonError{"[" + std::to_string(i) + "]", "expected a number from 0 to 1"};
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

FieldValue FieldCodec<Color>::ToValue(const Color& c) {
    return {FieldValue::Array{FieldValue{double(c.r)}, FieldValue{double(c.g)}, FieldValue{double(c.b)},
                              FieldValue{double(c.a)}}};
}

ReadResult FieldCodec<AudioClip>::Read(const Json& j, AudioClip& out, const ReadContext&) {
    if (!j.is_object()) return Expected("a clip {\"name\", \"tone\", \"noise\", \"length\"}", j);
    AudioClip clip;
    // Keys may come in any order and may be left out; {} gives a clip of length 0, which counts as
    // empty.
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) return JsonError{".name", "expected a string"};
            clip.name = value.get<std::string>();
        } else if (key == "tone" || key == "noise" || key == "length") {
            if (!value.is_number() || value.get<double>() < 0) return JsonError{"." + key, "expected a number >= 0"};
            (key == "tone" ? clip.tone : key == "noise" ? clip.noise : clip.length) = value.get<float>();
        } else {
            return JsonError{"." + key, "unknown key \"" + key + "\" of a clip"};
        }
    }
    out = std::move(clip);
    return {};
}

}  // namespace rr
