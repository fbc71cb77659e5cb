#include "app/play/PlayRunner.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/play/PlayCommands.hpp"
#include "app/play/ScriptLine.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/StoredFile.hpp"
#include "state/Selection.hpp"

namespace rr::play {
namespace {

/// A fresh directory under the system's temporary directory, removed when this goes away.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadrules-play-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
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

    // A script is a fresh start of the app.
    Selection::Reset();
    Log::ClearCapture();
    ExitCode result = ExitCode::Ok;
    {
        Engine engine(settings);
        PlayContext ctx(engine);
        const PlayCommands& commands = PlayCommands::Instance();
        for (const ScriptLine& line : *lines) {
            const std::string where = script.string() + ":" + std::to_string(line.number) + ": ";
            std::string name = Unquote(line.words[0]);
            std::size_t argStart = 1;
            if (name == "expect") {
                if (line.words.size() < 2) {
                    std::cerr << where << "usage: expect WHAT ...\n";
                    result = ExitCode::CannotRun;
                    break;
                }
                name += " " + Unquote(line.words[1]);
                argStart = 2;
            }
            const Command* command = commands.Find(name);
            if (!command) {
                std::cerr << where << "unknown command \"" << name << "\"\n";
                result = ExitCode::CannotRun;
                break;
            }
            try {
                (*command)(ctx, Args(line.words.begin() + static_cast<std::ptrdiff_t>(argStart), line.words.end()));
            } catch (const ExpectationFailed& e) {
                std::cerr << where << e.what() << '\n';
                result = ExitCode::Failed;
                break;
            } catch (const ScriptError& e) {
                std::cerr << where << e.what() << '\n';
                result = ExitCode::CannotRun;
                break;
            } catch (const std::exception& e) {
                std::cerr << where << "the command failed: " << e.what() << '\n';
                result = ExitCode::CannotRun;
                break;
            }
        }
        if (const Status kept = engine.KeepData(); !kept && result == ExitCode::Ok) {
            std::cerr << script.string() << ": " << kept.Error() << '\n';
            result = ExitCode::DataNotKept;
        }
    }
    if (result == ExitCode::Ok) std::cout << script.string() << ": ok\n";
    return result;
}

}  // namespace rr::play
