#include "app/play/PlayRunner.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/play/PlayCommands.hpp"
#include "app/play/PlayContext.hpp"
#include "app/play/ScriptLine.hpp"
#include "app/start/GameStart.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/StoredFile.hpp"

namespace rr::play {
namespace {

/// A fresh directory under the system's temporary directory, removed when this goes away.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string. On
        // failure m_path stays empty, which RunScript checks.
        std::string pattern = (std::filesystem::temp_directory_path() / "roadrules-play-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same directory a second time, possibly while the other owner still
    // uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The longest script is a few hundred lines; one of a megabyte is not a script.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

Result<std::vector<ScriptLine>> ReadScript(const std::filesystem::path& file) {
    // Only a regular file: a folder, /dev/null or /dev/zero is no script, and a FIFO would block.
    const auto read = ReadStoredFile(file, kMaxScriptBytes);
    if (!read || !*read)
        return Fail(file.string() + ": cannot read the script (" +
                    (read ? std::string("there is no such file") : read.Error().reason) + ")");
    std::istringstream in(**read);
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        auto words = SplitWords(text);
        if (!words) return Fail(file.string() + ":" + std::to_string(number) + ": " + words.Error());
        if (!words->empty()) lines.push_back({number, words.Take()});
    }
    // A script that checks nothing would pass whatever the game does.
    if (lines.empty()) return Fail(file.string() + ": the script has no commands");
    return lines;
}

/// Runs the script's lines in order; stops at the first that fails.
ExitCode RunLines(PlayContext& ctx, const std::vector<ScriptLine>& lines,
                  const std::filesystem::path& script) {
    const PlayCommands& commands = PlayCommands::Instance();
    for (const ScriptLine& line : lines) {
        const std::string where = script.string() + ":" + std::to_string(line.number) + ": ";
        std::string name = Unquote(line.words[0]);
        std::size_t argStart = 1;
        if (name == "expect") {
            if (line.words.size() < 2) {
                std::cerr << where << "usage: expect WHAT ...\n";
                return ExitCode::CannotRun;
            }
            name += " " + Unquote(line.words[1]);
            argStart = 2;
        }
        const Command* command = commands.Find(name);
        if (!command) {
            std::cerr << where << "unknown command \"" << name << "\"\n";
            return ExitCode::CannotRun;
        }
        try {
            (*command)(ctx,
                       Args(line.words.begin() + static_cast<std::ptrdiff_t>(argStart), line.words.end()));
        } catch (const ExpectationFailed& e) {
            std::cerr << where << e.what() << '\n';
            return ExitCode::Failed;
        } catch (const ScriptError& e) {
            std::cerr << where << e.what() << '\n';
            return ExitCode::CannotRun;
        } catch (const std::exception& e) {
            std::cerr << where << "the command failed: " << e.what() << '\n';
            return ExitCode::CannotRun;
        }
    }
    return ExitCode::Ok;
}

}  // namespace

ExitCode RunScript(const std::filesystem::path& script, const RunOptions& options) {
    auto lines = ReadScript(script);
    if (!lines) {
        std::cerr << lines.Error() << '\n';
        return ExitCode::CannotRun;
    }

    std::optional<TempDir> temp;
    EngineSettings settings;
    settings.contentDir = options.contentDir;
    settings.seed = options.seed;
    settings.frameSeconds = 1.0 / options.fps;
    if (options.dataDir.empty()) {
        temp.emplace();
        if (temp->Path().empty()) {
            std::cerr << script.string() << ": cannot create a temporary data directory\n";
            return ExitCode::CannotRun;
        }
        settings.dataDir = temp->Path();
    } else {
        settings.dataDir = options.dataDir;
        settings.dataReadOnly = options.dataReadOnly;
    }

    // A script is a fresh start of the app; its own `load` lines open the scenes.
    Result<std::unique_ptr<Engine>> started = StartGame(settings, nullptr, std::monostate{});
    if (!started) {
        std::cerr << script.string() << ": the game cannot start: " << started.Error() << '\n';
        return ExitCode::CannotRun;
    }
    ExitCode result = ExitCode::Ok;
    {
        const std::unique_ptr<Engine> engine = started.Take();
        PlayContext ctx(*engine);
        result = RunLines(ctx, *lines, script);
        if (const Status kept = engine->KeepData(); !kept && result == ExitCode::Ok) {
            std::cerr << script.string() << ": " << kept.Error() << '\n';
            result = ExitCode::DataNotKept;
        }
    }  // the game ends before the verdict is printed
    if (result == ExitCode::Ok) std::cout << script.string() << ": ok\n";
    return result;
}

}  // namespace rr::play
