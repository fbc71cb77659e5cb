#pragma once
// An enumeration's values with their names, written once as a constexpr table: lookups both ways,
// the stored number read back as a value, and the names joined for messages that list the
// choices. A table names each value once and uses each name once; MakeNameTable refuses a
// duplicate at compile time.
//
//     inline constexpr auto kAdPositionNames = MakeNameTable<AdPosition>({
//         {AdPosition::Top, "Top"}, {AdPosition::Bottom, "Bottom"}, ...});

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rr {

/// One row of a NameTable.
template <class Enum>
struct NamedValue {
    Enum value;
    std::string_view name;
};

template <class Enum, std::size_t N>
class NameTable {
public:
    static_assert(std::is_enum_v<Enum>, "a name table lists the values of an enumeration");
    static_assert(N > 0, "a name table lists at least one value");

    using Row = NamedValue<Enum>;

    constexpr explicit NameTable(const std::array<Row, N>& rows) : m_rows(rows) {}

    /// The name of `value`; nothing when the table does not list it.
    constexpr std::optional<std::string_view> NameOf(Enum value) const {
        for (const Row& row : m_rows)
            if (row.value == value) return row.name;
        return std::nullopt;
    }
    /// The value called exactly `name` (case matters); nothing for any other text.
    constexpr std::optional<Enum> ValueNamed(std::string_view name) const {
        for (const Row& row : m_rows)
            if (row.name == name) return row.value;
        return std::nullopt;
    }
    /// The listed value whose underlying number is `number`; nothing for a number the table does
    /// not list. How a number stored in a scene or a store is read back.
    constexpr std::optional<Enum> ValueNumbered(std::int64_t number) const {
        for (const Row& row : m_rows)
            if (Number(row.value) == number) return row.value;
        return std::nullopt;
    }

    /// Every value, in table order.
    constexpr std::array<Enum, N> Values() const {
        std::array<Enum, N> values{};
        for (std::size_t i = 0; i < N; ++i) values[i] = m_rows[i].value;
        return values;
    }
    static constexpr std::size_t size() { return N; }
    constexpr auto begin() const { return m_rows.begin(); }
    constexpr auto end() const { return m_rows.end(); }

    /// The names in table order, `separator` between them and `lastSeparator` before the last:
    /// Names(", ", " or ") gives "Top, Bottom or Center".
    std::string Names(std::string_view separator = ", ", std::string_view lastSeparator = ", ") const {
        return Join(separator, lastSeparator, [](const Row& row) { return std::string(row.name); });
    }
    /// As Names, each item "number (name)": "0 (touch screen), 1 (gyro) or 2 (steering wheel)".
    std::string NumberedNames(std::string_view separator = ", ",
                              std::string_view lastSeparator = ", ") const {
        return Join(separator, lastSeparator, [this](const Row& row) { return NumberedName(row.value); });
    }
    /// "number (name)" for `value`, "2 (TopLeft)"; only the number for a value the table does not
    /// list.
    std::string NumberedName(Enum value) const {
        std::string text = std::to_string(Number(value));
        if (const auto name = NameOf(value)) text += " (" + std::string(*name) + ")";
        return text;
    }

private:
    static constexpr std::int64_t Number(Enum value) {
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<Enum>>(value));
    }

    template <class ItemText>
    std::string Join(std::string_view separator, std::string_view lastSeparator, ItemText itemText) const {
        std::string text;
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0) text += i + 1 == N ? lastSeparator : separator;
            text += itemText(m_rows[i]);
        }
        return text;
    }

    std::array<Row, N> m_rows;
};

namespace detail {
// Not constexpr: reaching it while a table is made at compile time stops the build with its name.
inline void NameTableListsAValueOrANameTwice() {}
}  // namespace detail

/// The table of `rows`, checked at compile time: no value and no name may appear twice.
template <class Enum, std::size_t N>
consteval NameTable<Enum, N> MakeNameTable(const NamedValue<Enum> (&rows)[N]) {
    std::array<NamedValue<Enum>, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (rows[j].value == rows[i].value || rows[j].name == rows[i].name)
                detail::NameTableListsAValueOrANameTwice();
        table[i] = rows[i];
    }
    return NameTable<Enum, N>(table);
}

}  // namespace rr
