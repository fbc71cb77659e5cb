// The play-script reader and runner given an arbitrary script, run against the game's content
// with a fresh data folder, as `roadrules run` runs one. Any exit code is fine; a crash, a
// sanitizer report or an exception out of the runner is a finding.
//
// Scripts are kept to what a fuzzer can afford: at most a minute of waits and 3600 frames in all,
// and no `screenshot` (it writes a picture wherever the script says). The content's scene files are
// parsed once and their documents shared by every input: the game's content does not change, and
// the scene target fuzzes the reading of scene files.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "FuzzSupport.hpp"
#include "app/play/PlayContext.hpp"
#include "app/play/PlayRunner.hpp"
#include "app/play/ScriptLine.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace {

constexpr double kMaxWaitSeconds = 60.0;
constexpr double kMaxFrames = 3600.0;

// True when the script stays within the budget. Numbers are read as leniently as strtod reads
// them (hex, inf, nan), so nothing the runner might accept slips past.
bool Affordable(const std::string& script) {
    std::istringstream in(script);
    std::string text;
    double seconds = 0.0, frames = 0.0;
    while (std::getline(in, text)) {
        const auto words = rr::play::SplitWords(text);
        if (!words || words->empty()) continue;
        const std::string command = rr::play::Unquote((*words)[0]);
        if (command == "screenshot") return false;
        if ((command == "wait" || command == "frames") && words->size() > 1) {
            const std::string number = rr::play::Unquote((*words)[1]);
            const double value = std::strtod(number.c_str(), nullptr);
            if (!std::isfinite(value)) return false;
            (command == "wait" ? seconds : frames) += std::fabs(value);
        }
    }
    return seconds <= kMaxWaitSeconds && frames <= kMaxFrames;
}

// The runner talks on the console; the fuzzer's own output stays readable without it.
class Silence {
public:
    Silence() : m_out(std::cout.rdbuf(m_sink.rdbuf())), m_err(std::cerr.rdbuf(m_sink.rdbuf())) {}
    ~Silence() {
        std::cout.rdbuf(m_out);
        std::cerr.rdbuf(m_err);
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    std::ostringstream m_sink;
    std::streambuf* m_out;
    std::streambuf* m_err;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rr::fuzz::Input input;
    static const bool kept = (rr::KeepParsedJson(true), true);
    (void)kept;
    const std::string script(rr::fuzz::AsText(data, size));
    if (!Affordable(script)) return -1;  // not worth keeping in the corpus
    const std::filesystem::path file = rr::fuzz::FreshFolder("play") / "fuzz.play";
    rr::fuzz::WriteFile(file, script);

    rr::play::RunOptions options;
    options.contentDir = ROADRULES_CONTENT_DIR;
    const Silence quiet;
    (void)rr::play::RunScript(file, options);
    return 0;
}
