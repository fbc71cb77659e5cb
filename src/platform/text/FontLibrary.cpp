/*
 * Turns a font name and size into an open font, remembering both successes and failures so that a
 * layout can ask again at little cost. Get tries the opened fonts first, then the names known to
 * be missing, then starts SDL_ttf, looks for the file and opens it. Paths are kept by name and
 * fonts by name and size, so a second size of a known font needs no folder search. A folder added
 * later does not affect names already found or already reported missing, so search folders belong
 * before the first request.
 */
#include "platform/text/FontLibrary.hpp"

#include <SDL_ttf.h>

#include <cstdlib>
#include <system_error>

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Folders that hold DejaVu and other TrueType fonts on the systems the game runs on, most
// specific first: Debian and Ubuntu, Fedora, Arch, the BSDs, macOS, Android.
constexpr const char* kSystemDirectories[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/truetype",
    "/usr/local/share/fonts/dejavu",
    "/usr/local/share/fonts",
    "/Library/Fonts",
    "/System/Library/Fonts",
    "/system/fonts",
};
// Searched below, when no folder above holds the file.
constexpr const char* kSystemRoots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// The error code form does not throw on a missing or unreadable path; such a path simply counts as
// no file.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Walks the tree until the first match; the order within a folder is up to the file system. A root
// that does not exist sets the error code at once, so the loop never runs, and an error during the
// walk ends the search with nothing found.
std::optional<fs::path> FindBelow(const fs::path& root, const std::string& fileName) {
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == fileName && IsFile(it->path())) return it->path();
    }
    return std::nullopt;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    // Members are destroyed only after this body has run, so without the explicit clear the fonts
    // would be closed after TTF_Quit.
    m_fonts.clear();  // every font closes before SDL_ttf stops
    if (m_started) TTF_Quit();
}

void FontLibrary::AddSearchDirectory(fs::path directory) {
    m_extraDirectories.push_back(std::move(directory));
}

// Builds the list afresh on each call, highest priority first, so the environment is read at
// search time. Folders need not exist, and duplicates are kept.
std::vector<fs::path> FontLibrary::SearchDirectories() const {
    std::vector<fs::path> dirs = m_extraDirectories;
    if (const char* env = std::getenv("ROADRULES_FONT_DIR")) {
        std::string_view list = env;
        while (!list.empty()) {
            const auto colon = list.find(':');
            const std::string_view one = list.substr(0, colon);
            if (!one.empty()) dirs.emplace_back(std::string(one));
            // The last entry has no colon and must end the loop explicitly: npos + 1 wraps to 0
            // and would give the same list again forever. Empty entries are skipped, so "a::b"
            // yields a and b.
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    // An empty variable is treated like an unset one, since it would otherwise turn into the
    // relative folder "fonts".
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        dirs.push_back(fs::path(dataHome) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
        dirs.push_back(fs::path(home) / "Library/Fonts");
    }
    for (const char* d : kSystemDirectories) dirs.emplace_back(d);
    return dirs;
}

std::optional<fs::path> FontLibrary::FindFontFile(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return std::nullopt;  // a name, never a path
    const std::string fileName = std::string(name) + ".ttf";
    for (const fs::path& dir : SearchDirectories()) {
        const fs::path candidate = dir / fileName;
        if (IsFile(candidate)) return candidate;
    }
    // The recursive search reads whole trees, so it comes only after each direct candidate has
    // failed.
    for (const char* root : kSystemRoots)
        if (auto found = FindBelow(root, fileName)) return found;
    return std::nullopt;
}

// A failed start is remembered, so it is tried and logged once and later requests fail quietly.
bool FontLibrary::EnsureStarted() {
    if (m_started) return true;
    if (m_startFailed) return false;
    if (TTF_Init() != 0) {  // counted: other users of SDL_ttf keep theirs
        m_startFailed = true;
        Log::Error(std::string("text: SDL_ttf failed to start (") + TTF_GetError() +
                   "); texts have no layout");
        return false;
    }
    m_started = true;
    return true;
}

const Font* FontLibrary::Get(std::string_view name, int size) {
    if (size < kMinSize || size > kMaxSize) {
        // The key joins name and size, such as "DejaVuSans@0", so each bad pair is logged once.
        // The check precedes the caches, which therefore never hold a size out of range.
        const std::string what = std::string(name) + "@" + std::to_string(size);
        if (m_reported.insert(what).second)
            Log::Error("text: font size " + std::to_string(size) + " of \"" + std::string(name) +
                       "\" is outside " + std::to_string(kMinSize) + ".." + std::to_string(kMaxSize) +
                       "; the text has no layout");
        return nullptr;
    }
    auto byName = m_fonts.find(name);
    if (byName != m_fonts.end()) {
        auto bySize = byName->second.find(size);
        if (bySize != byName->second.end()) return bySize->second.get();  // null: it failed to open before
    }
    // SDL_ttf is started before the search, so when it cannot start no folders are read and no
    // name is wrongly marked as missing.
    if (m_missing.contains(name) || !EnsureStarted()) return nullptr;  // no folder search on every layout

    auto file = m_files.find(name);
    if (file == m_files.end()) {
        std::optional<fs::path> found = FindFontFile(name);
        if (!found) {
            m_missing.emplace(name);
            std::string line = "text: font \"" + std::string(name) + "\" (" + std::string(name) +
                               ".ttf) is not in any font folder; texts in it have no layout";
            if (name.starts_with("DejaVu")) line += " (install the package fonts-dejavu-core)";
            Log::Error(line);
            return nullptr;
        }
        file = m_files.emplace(std::string(name), std::move(*found)).first;
    }

    // The map entry is made before opening, so a failure leaves a null behind for the lookup above
    // to find. Map nodes do not move when others are added, which keeps pointers handed out
    // earlier valid.
    std::unique_ptr<Font>& slot = m_fonts[std::string(name)][size];
    TTF_Font* handle = TTF_OpenFont(file->second.string().c_str(), size);
    if (!handle) {
        Log::Error("text: cannot open font " + file->second.string() + " at size " + std::to_string(size) +
                   " (" + TTF_GetError() + "); texts in it have no layout");
        return nullptr;  // the empty slot keeps it from being tried again
    }
    // From here the Font owns the handle and the library owns the Font; the caller gets a plain
    // pointer and must not delete it.
    slot = std::make_unique<Font>(std::string(name), size, handle);
    return slot.get();
}

}  // namespace rr
