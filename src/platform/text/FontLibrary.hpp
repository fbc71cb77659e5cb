#pragma once
// The process-wide set of fonts: finds font files by name, starts SDL_ttf on first use (it needs
// no window, so headless runs measure with the real font) and keeps every font it opens, one per
// name and size, until the program ends. Main thread only.
//
// A font name is a file name without ".ttf" ("DejaVuSans", "DejaVuSans-Bold"). Files are looked
// for in the folders added with AddSearchDirectory, then in the folders of ROADRULES_FONT_DIR
// (separated by ':'), then in the usual system font folders, then anywhere below the system
// font roots.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Font.hpp"

namespace rr {

class FontLibrary {
public:
    /// The font every text field uses unless it names another (package fonts-dejavu-core).
    static constexpr std::string_view kDefaultFont = "DejaVuSans";
    /// Sizes outside this range are refused, pixels.
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1000;

    static FontLibrary& Instance();

    /// The font `name` at `size` pixels, opened on first request; nullptr, with one error line
    /// per name (or per bad size), when there is no such file, the size is out of range or
    /// SDL_ttf cannot start.
    const Font* Get(std::string_view name, int size);

    /// Looks in `directory` before the other folders (the content's own fonts).
    void AddSearchDirectory(std::filesystem::path directory);
    /// Where the font `name` would be loaded from, or nothing.
    std::optional<std::filesystem::path> FindFontFile(std::string_view name) const;

    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary() = default;
    bool EnsureStarted();
    std::vector<std::filesystem::path> SearchDirectories() const;

    bool m_started = false;
    bool m_startFailed = false;
    std::vector<std::filesystem::path> m_extraDirectories;
    // By name, then size; an empty entry is a font that failed to open and is not tried again.
    std::map<std::string, std::map<int, std::unique_ptr<Font>>, std::less<>> m_fonts;
    std::map<std::string, std::filesystem::path, std::less<>> m_files;  // by name, once found
    std::set<std::string, std::less<>> m_missing;   // names no folder holds, reported once
    std::set<std::string, std::less<>> m_reported;  // bad sizes already named in an error line
};

}  // namespace rr
