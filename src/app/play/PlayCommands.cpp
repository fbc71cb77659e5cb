/*
 * Holds the one table that maps command names to functions, plus the argument checks commands
 * share, which report bad input by throwing ScriptError.
 */
#include "app/play/PlayCommands.hpp"

#include "app/NumberText.hpp"

namespace rr::play {

PlayCommands& PlayCommands::Instance() {
    static PlayCommands commands;
    return commands;
}

// Adding a name a second time replaces the earlier command.
void PlayCommands::Add(std::string name, Command command) { m_commands[std::move(name)] = std::move(command); }

// The map's transparent comparison finds a string_view without building a string. An unknown name
// gives null, which the caller must check.
const Command* PlayCommands::Find(std::string_view name) const {
    auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : &it->second;
}

void RequireArgs(const Args& args, std::size_t min, std::size_t max, const char* usage) {
    if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

double NumberArg(const std::string& word, const char* what, double min, double max) {
    const auto v = ParseDecimal(Unquote(word), min, max);
    if (!v) throw ScriptError(std::string(what) + " " + v.Error());
    return *v;
}

}  // namespace rr::play
