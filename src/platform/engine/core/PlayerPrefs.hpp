#pragma once
// The preference store, as game code uses it: integers under string keys, kept between runs.
// Writes are flushed at the end of the frame in which they happen, on pause, on quit and by Save.

#include <string_view>

#include "platform/engine/core/Engine.hpp"

namespace rr {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void Save() { Store().Flush(); }

private:
    static PreferenceStore& Store() { return Engine::Current().Prefs(); }
};

}  // namespace rr
