#pragma once
// The commands of the play-script language by name. Each subsystem adds its own commands with
// Add (the core commands, then the level's, the front end's, ...); the runner looks them up.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/PlayContext.hpp"

namespace rr::play {

/// Arguments after the command word, as split (quoted words keep their quotes; see Unquote).
using Args = std::vector<std::string>;
using Command = std::function<void(PlayContext&, const Args&)>;

class PlayCommands {
public:
    static PlayCommands& Instance();

    /// `name` is the first word ("expect" subcommands are registered as "expect text", ...).
    void Add(std::string name, Command command);
    const Command* Find(std::string_view name) const;

private:
    std::map<std::string, Command, std::less<>> m_commands;
};

/// Throws ScriptError unless there are between `min` and `max` arguments; `usage` shows the form.
void RequireArgs(const Args& args, std::size_t min, std::size_t max, const char* usage);
/// Beyond any time, speed, coordinate or amount a script needs; a larger number is a typo.
inline constexpr double kMaxScriptNumber = 1e9;
/// A decimal number argument from `min` to `max` (no hex, inf or nan), or ScriptError naming it.
double NumberArg(const std::string& word, const char* what, double min = -kMaxScriptNumber,
                 double max = kMaxScriptNumber);

void AddCoreCommands(PlayCommands& commands);

}  // namespace rr::play
