// The enum-name table: lookups both ways (case matters, unknowns are nothing), stored numbers read
// back only when the table lists them, and the joined lists that messages offer. The game's own
// lists are checked beside them (AdNamesTest, DependencyStatusNamesTest, ControlTypeNamesTest).

#include "platform/engine/base/NameTable.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr::test {
namespace {

// Numbers with gaps and a negative one, listed out of numeric order, one value left out.
enum class Light : std::int8_t { Red = 3, Amber = -1, Green = 7, Blinking = 9 };

constexpr auto kLights = MakeNameTable<Light>({
    {Light::Green, "Green"},
    {Light::Red, "Red"},
    {Light::Amber, "Amber"},
});

// The lookups are usable at compile time.
static_assert(kLights.ValueNamed("Red") == Light::Red);
static_assert(kLights.NameOf(Light::Amber) == std::string_view("Amber"));
static_assert(!kLights.ValueNumbered(9));
static_assert(kLights.size() == 3);

struct LookupCase {
    const char* text;
    std::optional<Light> value;
};

TEST(NameTableTest, ANameReadsBackOnlyAsWrittenInTheTable) {
    const LookupCase cases[] = {
        {"Green", Light::Green}, {"Red", Light::Red}, {"Amber", Light::Amber},    {"red", std::nullopt},
        {"Red ", std::nullopt},  {"", std::nullopt},  {"Blinking", std::nullopt},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kLights.ValueNamed(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(kLights.NameOf(*c.value), std::string_view(c.text));
        }
    }
    EXPECT_EQ(kLights.NameOf(Light::Blinking), std::nullopt);
}

TEST(NameTableTest, AStoredNumberReadsBackOnlyWhenTheTableListsIt) {
    const struct {
        std::int64_t number;
        std::optional<Light> value;
    } cases[] = {
        {3, Light::Red},   {-1, Light::Amber},      {7, Light::Green}, {9, std::nullopt},
        {0, std::nullopt}, {3 + 256, std::nullopt},  // not folded into the underlying 8 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(kLights.ValueNumbered(c.number), c.value);
    }
}

TEST(NameTableTest, ListsKeepTheTableOrderAndTheirSeparators) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {kLights.Names(), "Green, Red, Amber"},
        {kLights.Names(", ", " or "), "Green, Red or Amber"},
        {kLights.NumberedNames(", ", " or "), "7 (Green), 3 (Red) or -1 (Amber)"},
        {kLights.NumberedName(Light::Red), "3 (Red)"},
        {kLights.NumberedName(Light::Blinking), "9"},
        {MakeNameTable<Light>({{Light::Red, "Red"}}).Names(", ", " or "), "Red"},
        {MakeNameTable<Light>({{Light::Red, "Red"}, {Light::Green, "Green"}}).Names(", ", " or "),
         "Red or Green"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(kLights.Values(), (std::array<Light, 3>{Light::Green, Light::Red, Light::Amber}));
}

}  // namespace
}  // namespace rr::test
