#pragma once
// What a play-script command works with: the engine running the game headless, the path
// resolver, the input router that taps, touches, keys and pads go through (as the window's
// events do), the current mark, and the two ways a command ends badly.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/PathResolver.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/input/InputRouter.hpp"

namespace rr::play {

/// The script itself is wrong (unknown command, bad path, bad value): exit 2.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// An expectation did not hold: exit 1.
struct ExpectationFailed : std::runtime_error {
    ExpectationFailed(const std::string& expected, const std::string& got)
        : std::runtime_error("expected " + expected + ", got " + got) {}
};

class PlayContext {
public:
    explicit PlayContext(Engine& engine) : m_engine(engine), m_resolver(engine), m_input(engine) {}

    Engine& GetEngine() { return m_engine; }
    const PathResolver& Resolver() const { return m_resolver; }
    /// Routes taps, touches, keys and pads as the window routes its events, on the screen the
    /// script set (1920×1080 unless it set another).
    InputRouter& Input() { return m_input; }

    /// Resolves a path or throws ScriptError.
    Resolved Resolve(const std::string& path) const;
    /// The object a path names (an object, a component's owner, or a reference to either).
    GameObject& ResolveObject(const std::string& path) const;
    /// The component of `T` a path names (the component, or the object carrying it).
    template <class T>
    T& ResolveComponent(const std::string& path, const char* typeName) const {
        const Resolved r = Resolve(path);
        if (auto* c = dynamic_cast<T*>(r.AsComponent())) return *c;
        if (GameObject* o = r.Object())
            if (T* c = o->GetComponent<T>()) return *c;
        throw ScriptError(path + " has no " + std::string(typeName));
    }

    /// Where `expect log`, `played` and `event` start looking.
    std::size_t LogMark() const { return m_logMark; }
    std::size_t AudioMark() const { return m_audioMark; }
    void Mark();

    bool Booted() const { return m_booted; }
    void SetBooted() { m_booted = true; }

private:
    Engine& m_engine;
    PathResolver m_resolver;
    InputRouter m_input;
    std::size_t m_logMark = 0;
    std::size_t m_audioMark = 0;
    bool m_booted = false;
};

/// A script value: a quoted word is a string; otherwise JSON (5, 0.25, true, [], "x"), else the
/// bare word as a string.
nlohmann::json ParseValue(const std::string& word);
/// The text of a word, without the quotes a quoted word keeps.
std::string Unquote(const std::string& word);
/// How far a number read from the game may be from the one a script expects and still match.
inline constexpr double kNumberTolerance = 1e-4;

/// Whether an actual value matches an expected one (numbers within kNumberTolerance, arrays
/// element-wise).
bool Matches(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace rr::play
