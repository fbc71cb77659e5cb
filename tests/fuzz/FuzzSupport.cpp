/*
 * Gives each fuzz run a prepared process and clean files, and turns a broken expectation into an
 * abort. The first Input registers the game and points TMPDIR at the one folder that Scratch owns.
 * FreshFolder hands out emptied subfolders of it, and CheckMovedAsideIntact judges what a store
 * left there through ReadFile and Require.
 */
#include "FuzzSupport.hpp"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Registration.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr::fuzz {
namespace {

struct ScratchFolder {
    ScratchFolder() {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "roadrules-fuzz-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
        // afterwards holds the real path.
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the process.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

Input::Input() {
    // A static's initialiser runs once, so later inputs skip the set-up.
    static const bool done = [] {
        RegisterEverything();
        Log::SetConsole(false);
        // Play scripts make their data folders under the temporary folder: keep them in ours.
        setenv("TMPDIR", Scratch().c_str(), 1);
        return true;
    }();
    (void)done;
}

Input::~Input() { Log::ClearCapture(); }

const std::filesystem::path& Scratch() {
    static const ScratchFolder folder;
    return folder.path;
}

std::filesystem::path FreshFolder(std::string_view name) {
    const std::filesystem::path folder = Scratch() / name;
    std::error_code ec;
    // Emptying first keeps one input's leftovers, such as a .damaged-1 copy, from being checked
    // against the next input.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CheckMovedAsideIntact(const std::filesystem::path& file, std::string_view original) {
    std::filesystem::path aside = file;
    // Appends to the name itself, where /= would add a path level: save.db becomes
    // save.db.damaged-1.
    aside += ".damaged-1";
    std::error_code ec;
    if (!std::filesystem::exists(aside, ec)) return;
    const std::optional<std::string> kept = ReadFile(aside);
    // A copy that exists but cannot be read also fails; testing kept first avoids dereferencing an
    // empty optional.
    Require(kept && *kept == original, "a file moved aside is not the file that was found");
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace rr::fuzz
