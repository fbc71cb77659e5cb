// Text layout on the real font: lines that fit their box, words kept whole unless one alone is
// wider than the box, newlines, truncation, and a cache that lays out again only when an input
// changed.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/Log.hpp"
#include "platform/text/Font.hpp"
#include "platform/text/FontLibrary.hpp"
#include "platform/text/TextLayout.hpp"

namespace rr {
namespace {

// Single spaces and no newline, so joining wrapped lines with one space must give back exactly
// this text.
constexpr std::string_view kParagraph =
    "Stop at the line when the light turns red, give way to people on the crossing, and use your "
    "indicators before every turn so the drivers behind you know where you are going next.";

// Throws instead of returning null, so a machine without the font fails with a clear message and
// callers can use the reference unchecked. The library keeps each font, so the reference stays
// good after later calls.
const Font& DejaVu(int size = 32) {
    const Font* font = FontLibrary::Instance().Get(FontLibrary::kDefaultFont, size);
    if (!font) throw std::runtime_error("DejaVuSans is not installed (package fonts-dejavu-core)");
    return *font;
}

// Copies the lines into strings of their own, so they do not depend on the layout after it is
// updated again.
std::vector<std::string> LinesOf(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < layout.Lines().size(); ++i) lines.emplace_back(layout.LineText(i));
    return lines;
}

// The separator goes between lines only: no lines give an empty string, and one line comes back as
// it is.
std::string Join(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? std::string(separator) : "") + lines[i];
    return out;
}

// Wrapping on and no limit on height, so only the width and the text decide the lines.
LayoutSettings Box(float width, float height = LayoutSettings::kUnbounded) {
    return {width, height, true, OverflowMode::Overflow};
}

TEST(FontLibraryTest, OpensDejaVuOncePerSizeWithPixelMetrics) {
    const Font& a = DejaVu(32);
    // Addresses are compared, not contents: asking twice must give the same object, and another
    // size a different one.
    EXPECT_EQ(&a, &DejaVu(32)) << "one font per size, kept";
    EXPECT_NE(&a, &DejaVu(33));
    // 72 dpi: the size is pixels, and DejaVu's line spacing is a little above its size.
    EXPECT_EQ(a.LineHeight(), 38);
    // Not twice 38: the metrics are whole pixels for each size, so a height cannot be scaled from
    // one size to another.
    EXPECT_EQ(DejaVu(64).LineHeight(), 75);
    EXPECT_EQ(a.Width("Saved."), 109);
    EXPECT_EQ(a.Width(""), 0);
    EXPECT_LT(a.Width("Saved."), DejaVu(64).Width("Saved."));
}

TEST(FontLibraryTest, AMissingFontOrBadSizeIsOneErrorLineAndNoFont) {
    Log::ClearCapture();
    const struct {
        const char* name;
        int size;
        const char* says;
    } cases[] = {
        {"NoSuchFontAnywhere", 32, "\"NoSuchFontAnywhere\""},
        {"../DejaVuSans", 32, "\"../DejaVuSans\""},
        {"DejaVuSans", 0, "font size 0"},
        {"DejaVuSans", 5000, "font size 5000"},
    };
    // The library is one instance for the whole process and reports a failure once. A case
    // therefore needs a name and size that no earlier test asked for, or its error line would
    // already have been spent.
    for (const auto& c : cases) {
        Log::ClearCapture();
        EXPECT_EQ(FontLibrary::Instance().Get(c.name, c.size), nullptr) << c.name;
        // The second request must fail as well, but silently.
        EXPECT_EQ(FontLibrary::Instance().Get(c.name, c.size), nullptr) << c.name;
        ASSERT_EQ(Log::Captured().size(), 1u) << c.name << ": reported once, not per layout";
        EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
        EXPECT_NE(Log::Captured()[0].text.find(c.says), std::string::npos) << Log::Captured()[0].text;
    }
}

// A copy of the system font under a name that is not installed shows which folder it was found in.
// The folder is added to the shared library and is not taken out again here, so later tests in the
// same process can find RoadSigns too.
TEST(FontLibraryTest, FindsAFontInAnAddedFolderFirst) {
    const auto system = FontLibrary::Instance().FindFontFile(FontLibrary::kDefaultFont);
    ASSERT_TRUE(system.has_value());
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "roadrules-fonts";
    std::filesystem::create_directories(dir);
    // Overwriting matters because a copy left in the temporary folder by an earlier run would
    // otherwise make copy_file throw.
    std::filesystem::copy_file(*system, dir / "RoadSigns.ttf", std::filesystem::copy_options::overwrite_existing);
    EXPECT_FALSE(FontLibrary::Instance().FindFontFile("RoadSigns").has_value());
    FontLibrary::Instance().AddSearchDirectory(dir);
    EXPECT_EQ(FontLibrary::Instance().FindFontFile("RoadSigns"), dir / "RoadSigns.ttf");
    const Font* font = FontLibrary::Instance().Get("RoadSigns", 32);
    ASSERT_NE(font, nullptr);
    // Equal widths show that the copy was really opened and measured as the same font.
    EXPECT_EQ(font->Width("Saved."), DejaVu(32).Width("Saved."));
}

// The preferred width is that of the text, 109, not the 1420 pixels of the box.
TEST(TextLayoutTest, AShortTextIsOneLineOfItsOwnWidth) {
    TextLayout layout;
    layout.Update(&DejaVu(), "Saved.", Box(1420));
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), 109.0f);
    EXPECT_FLOAT_EQ(layout.PreferredHeight(), 38.0f);
}

// Checks the wrapping by its rules, not by fixed line breaks, at three widths. Each width must
// hold the longest word, since a word cut in two would gain a space when the lines are joined.
TEST(TextLayoutTest, ALongTextWrapsIntoFullLinesThatFitTheBox) {
    const Font& font = DejaVu();
    for (const float width : {1420.0f, 600.0f, 233.0f}) {
        TextLayout layout;
        layout.Update(&font, kParagraph, Box(width));
        const std::vector<std::string> lines = LinesOf(layout);
        ASSERT_GE(lines.size(), 2u) << width;
        EXPECT_EQ(Join(lines, " "), kParagraph) << "words kept whole and in order, one space eaten per break";
        float widest = 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(layout.Lines()[i].width, width) << lines[i];
            EXPECT_EQ(layout.Lines()[i].width, static_cast<float>(font.Width(lines[i])))
                << "measured as a whole";
            widest = std::max(widest, layout.Lines()[i].width);
            if (i + 1 < lines.size()) {
                // Greedy: the next line's first word would not have fitted on this one.
                const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
                // If the next line has only one word, find returns npos and substr takes the whole
                // line.
                EXPECT_GT(static_cast<float>(font.Width(lines[i] + " " + nextWord)), width) << lines[i];
            }
        }
        EXPECT_FLOAT_EQ(layout.PreferredWidth(), widest) << "the wrapped text's width, not the unwrapped one";
        // One line height for each line, with no extra space between lines: three lines would be
        // 114.
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), 38.0f * static_cast<float>(lines.size()));
    }
}

// The box is 600 wide and the paragraph far wider, so two lines can only come from the newline.
// The preferred width is that of the longer line, the paragraph.
TEST(TextLayoutTest, WithoutWrappingOnlyNewlinesBreak) {
    TextLayout layout;
    layout.Update(&DejaVu(), std::string(kParagraph) + "\nsecond line",
                  {600, LayoutSettings::kUnbounded, false, OverflowMode::Overflow});
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_FLOAT_EQ(layout.PreferredWidth(), static_cast<float>(DejaVu().Width(kParagraph)));
    EXPECT_GT(layout.PreferredWidth(), 600.0f) << "the line runs past its box";
}

TEST(TextLayoutTest, LineBreaksSpacesAndEmptyText) {
    // Empty text has no line and no height, while an empty line between two newlines counts:
    // "one\ntwo\n\nfour" is four lines, 4 x 38 = 152 high. A carriage return before a newline is
    // dropped. Spaces at the end of a line go, those at its start stay.
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 1420, {}},
        {"one\ntwo\n\nfour", 1420, {"one", "two", "", "four"}},
        {"windows\r\nline", 1420, {"windows", "line"}},
        {"trailing   ", 1420, {"trailing"}},
        {"  indented", 1420, {"  indented"}},
        {"stop    go", 100, {"stop", "go"}},  // the spaces at a break belong to no line
        {"ab cd", 0, {"a", "b", "c", "d"}},   // a box of no width: one character a line
    };
    for (const auto& c : cases) {
        TextLayout layout;
        layout.Update(&DejaVu(), c.text, Box(c.width));
        EXPECT_EQ(LinesOf(layout), c.lines) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(layout.PreferredHeight(), 38.0f * static_cast<float>(c.lines.size())) << c.text;
    }
}

// The long word starts on a line of its own instead of filling up the line after "Ende:", and only
// then is it cut. Three lines or more means it was cut at least once.
TEST(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenCharacters) {
    const Font& font = DejaVu();
    const std::string word = "Überholverbotsstraßenabschnittsende";  // multi-byte letters must stay whole
    TextLayout layout;
    layout.Update(&font, "Ende: " + word, Box(200));
    const std::vector<std::string> lines = LinesOf(layout);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Ende:");
    std::string rejoined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(font.Width(lines[i]), 200) << lines[i];
        // The last piece holds whatever is left over and may be short, so only the pieces before
        // it must be full.
        if (i + 1 < lines.size()) {
            // Filled as far as it goes: one more character would not fit.
            const std::string more =
                lines[i] +
                lines[i + 1].substr(0, (static_cast<unsigned char>(lines[i + 1][0]) >= 0xC0) ? 2 : 1);
            // The next character is two bytes when its first byte is 0xC0 or more, as for the Ü
            // and ß of this word in UTF-8. A word with three-byte characters would need a longer
            // step here.
            EXPECT_GT(font.Width(more), 200) << lines[i];
        }
        rejoined += lines[i];
    }
    // Joined without a separator: no byte is lost at a cut, and no hyphen is added.
    EXPECT_EQ(rejoined, word);
}

// The box is 95 high: two lines take 76, a third would need 114. The preferred height still counts
// all four lines, 152, so a caller can tell how much room the whole text wants.
TEST(TextLayoutTest, TruncateShowsOnlyTheLinesThatFitButPrefersThemAll) {
    TextLayout layout;
    layout.Update(&DejaVu(), "one\ntwo\nthree\nfour", {1420, 38.0f * 2.5f, true, OverflowMode::Truncate});
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_EQ(layout.LineText(1), "two");
    EXPECT_EQ(layout.LineText(2), "") << "a dropped line is not shown";
    EXPECT_FLOAT_EQ(layout.PreferredHeight(), 38.0f * 4);

    // Only the overflow mode differs from the first call, so this also shows that a change of mode
    // alone brings a new layout.
    layout.Update(&DejaVu(), "one\ntwo\nthree\nfour", {1420, 38.0f * 2.5f, true, OverflowMode::Overflow});
    EXPECT_EQ(layout.LineCount(), 4);
}

// Update returns true when it laid the text out again and false when it kept the last result. Each
// call below differs from the one before it in the input named in its message.
TEST(TextLayoutTest, LaysOutAgainOnlyWhenAnInputChanged) {
    TextLayout layout;
    const LayoutSettings box = Box(600);
    EXPECT_TRUE(layout.Update(&DejaVu(), kParagraph, box));
    EXPECT_FALSE(layout.Update(&DejaVu(), kParagraph, box));
    const int lines = layout.LineCount();

    EXPECT_TRUE(layout.Update(&DejaVu(), "Saved.", box)) << "text";
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_TRUE(layout.Update(&DejaVu(), kParagraph, box));
    EXPECT_EQ(layout.LineCount(), lines);
    // Another size is another Font object. Smaller letters fit more words on a line, so there are
    // fewer lines.
    EXPECT_TRUE(layout.Update(&DejaVu(20), kParagraph, box)) << "size";
    EXPECT_LT(layout.LineCount(), lines);
    EXPECT_TRUE(layout.Update(&DejaVu(), kParagraph, Box(1420))) << "box width";
    EXPECT_LT(layout.LineCount(), lines);
    // A line is 38 high, so a box of 10 has room for none.
    EXPECT_TRUE(layout.Update(&DejaVu(), kParagraph, {1420, 10, true, OverflowMode::Truncate})) << "overflow";
    EXPECT_EQ(layout.LineCount(), 0);
}

// A null font is accepted input: the result is empty, with no lines and no size, even though there
// is text.
TEST(TextLayoutTest, NoFontGivesAnEmptyLayout) {
    TextLayout layout;
    layout.Update(nullptr, kParagraph, Box(600));
    EXPECT_EQ(layout.LineCount(), 0);
    EXPECT_EQ(layout.PreferredWidth(), 0.0f);
    EXPECT_EQ(layout.PreferredHeight(), 0.0f);
}

}  // namespace
}  // namespace rr
