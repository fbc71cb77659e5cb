// Banner positions in scene files: the stored number or the name, and the messages that refuse
// anything else.

#include "platform/adsdk/AdPosition.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rr::test {
namespace {

// Feeds JSON values to the position codec's Read and compares either the position or the refusal.
// An accepted value is then passed through ToValue, which must store it as an int even when it was
// read from a name. A refused value must leave the target as it was.
struct PositionCase {
    const char* json;
    std::optional<AdPosition> position;  // nothing: refused with `message`
    const char* message;
};

TEST(AdPositionTest, ScenesGiveTheNumberOrTheNameAndAnythingElseIsRefusedWithTheChoices) {
    const ReadContext noIds{[](std::string_view) -> GameObject* { return nullptr; }};
    const PositionCase cases[] = {
        {"0", AdPosition::Top, ""},
        {"6", AdPosition::Center, ""},
        {R"("BottomRight")", AdPosition::BottomRight, ""},
        {"7", std::nullopt, "ad position 7 is not one of 0 (Top) to 6 (Center)"},
        {"-1", std::nullopt, "ad position -1 is not one of 0 (Top) to 6 (Center)"},
        {R"("bottom")", std::nullopt,
         "unknown ad position \"bottom\" (Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or "
         "Center)"},
        {"2.5", std::nullopt, ""},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.json);
        // No accepted row expects TopLeft, so a Read that reports success without writing anything
        // is caught as well.
        AdPosition read = AdPosition::TopLeft;
        const ReadResult err = FieldCodec<AdPosition>::Read(Json::parse(c.json), read, noIds);
        if (c.position) {
            ASSERT_FALSE(err) << err->message;
            EXPECT_EQ(read, *c.position);
            const FieldValue stored = FieldCodec<AdPosition>::ToValue(read);
            ASSERT_NE(stored.As<int>(), nullptr);
            EXPECT_EQ(*stored.As<int>(), static_cast<int>(*c.position));
            continue;
        }
        ASSERT_TRUE(err);
        // An empty message, as in the 2.5 row, means that only the refusal is checked and its
        // wording is left open.
        if (*c.message) {
            EXPECT_EQ(err->message, c.message);
        }
        EXPECT_EQ(read, AdPosition::TopLeft) << "a refused value changes nothing";
    }
}

}  // namespace
}  // namespace rr::test
