/*
 * Turns the text of ads.json into an AdNetworkSettings, starting from a fully defaulted object and
 * overwriting just the values that pass their checks. Read finds and parses the file, then hands
 * the root object to a SettingsReader, which walks it section by section and reports what it
 * rejects. The fields of an ad unit go through one table of small reader functions, shared by the
 * published test units and the game's own units. A rejected value is logged and the walk goes on,
 * so one mistake does not cost the rest of the file.
 */
#include "platform/adsdk/AdNetworkSettings.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

// The readers of an ad unit's fields: each sets its field from `f`, or is false when `f` is not
// a value of it.
bool ReadFillRate(const Json& f, AdUnitSettings& unit) {
    // The type test comes first because get<double> throws on JSON that is not a number. Both ends
    // count as valid: 0 and 1 pass, 1.5 does not.
    if (!f.is_number() || !(f.get<double>() >= 0.0 && f.get<double>() <= 1.0)) return false;
    unit.fillRate = f.get<double>();
    return true;
}

bool ReadLatency(const Json& f, AdUnitSettings& unit) {
    // Zero is a valid latency and there is no upper limit.
    if (!f.is_number() || !(f.get<double>() >= 0.0)) return false;
    unit.latencySeconds = f.get<double>();
    return true;
}

bool ReadValue(const Json& f, AdUnitSettings& unit) {
    // A number written with a decimal point is a float to the JSON library, so 1500 is accepted
    // and 1500.0 is refused.
    if (!f.is_number_integer()) return false;
    unit.value.value = f.get<std::int64_t>();
    return true;
}

bool ReadCurrency(const Json& f, AdUnitSettings& unit) {
    if (!f.is_string()) return false;
    unit.value.currencyCode = f.get<std::string>();
    return true;
}

bool ReadPrecision(const Json& f, AdUnitSettings& unit) {
    // A value that is not text and a name that is not known both end as nullopt, so one test
    // covers both.
    const auto precision = f.is_string() ? ParsePrecision(f.get<std::string>()) : std::nullopt;
    if (!precision) return false;
    unit.value.precision = *precision;
    return true;
}

bool ReadReward(const Json& f, AdUnitSettings& unit) {
    // The null default makes a missing key fail the same type test as a wrong one. The object test
    // must stay first, since value() throws on anything else. Both parts are checked before the
    // assignment, so a reward is replaced whole or not at all.
    if (!f.is_object() || !f.value("type", Json()).is_string() || !f.value("amount", Json()).is_number())
        return false;
    unit.reward = {f["type"].get<std::string>(), f["amount"].get<double>()};
    return true;
}

bool ReadAdapter(const Json& f, AdUnitSettings& unit) {
    if (!f.is_string()) return false;
    unit.adapter = f.get<std::string>();
    return true;
}

bool ReadError(const Json& f, AdUnitSettings& unit) {
    // The code is compared as a 64-bit number before it is narrowed to int: 3000000000 is above
    // the int maximum of 2147483647 and is refused instead of being cut down to another code.
    const bool ok = f.is_object() && f.value("code", Json()).is_number_integer() &&
                    f.value("message", Json()).is_string() &&
                    f["code"].get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    f["code"].get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!ok) return false;
    unit.error = AdError(f["code"].get<int>(), f["message"].get<std::string>());
    return true;
}

/// A field of an ad unit: its key, how it is read, what the error line says a bad value is not,
/// and whether the published test units ignore it (they always fill).
struct UnitField {
    std::string_view key;
    // Must leave `unit` untouched when it returns false: the error line then promises that the
    // default is kept, and nothing restores it.
    bool (*read)(const Json& f, AdUnitSettings& unit);
    std::string_view isNot;
    // Defaults to false so that a row of the table names it just where it applies.
    bool ignoredByTestUnits = false;
};

// In the order their error lines are written.
constexpr UnitField kUnitFields[] = {
    {"fillRate", ReadFillRate, "is not a share from 0 to 1", true},
    {"latencySeconds", ReadLatency, "is not a number of seconds"},
    {"value", ReadValue, "is not a whole number of micro-units"},
    {"currency", ReadCurrency, "is not a currency code"},
    {"precision", ReadPrecision, "is not Unknown, Estimated, PublisherProvided or Precise"},
    {"reward", ReadReward, "is not {\"type\": TEXT, \"amount\": NUMBER}"},
    {"adapter", ReadAdapter, "is not an adapter name"},
    {"error", ReadError, "is not {\"code\": INTEGER, \"message\": TEXT}", true},
};

/// A key an ad unit may hold: its format (read by the units' list) or one of kUnitFields.
bool IsUnitKey(std::string_view key) {
    // Derived from the table, so a field added there is accepted as a key without a change here.
    return key == "format" || std::any_of(std::begin(kUnitFields), std::end(kUnitFields),
                                          [key](const UnitField& field) { return field.key == key; });
}

/// Reads one file, writing an error line for each bad value it finds.
class SettingsReader {
public:
    // The name serves the error lines; the reader works on JSON that is already parsed and opens
    // nothing itself.
    explicit SettingsReader(std::string file) : m_file(std::move(file)) {}

    // Writes the line and nothing more. Keeping the default is up to the caller, which must not
    // have written to the setting yet.
    void Bad(const std::string& key, const std::string& why) const {
        Log::Error("Ad network: " + m_file + ": " + key + " " + why + "; the default is kept");
    }
    // For a unit that never reaches the map, where no default stands in for it.
    void LeftOut(const std::string& key, const std::string& why) const {
        Log::Error("Ad network: " + m_file + ": " + key + " " + why + "; the unit is left out");
    }

    /// Each key of `object` must be one of `known`.
    void CheckKeys(const Json& object, const std::string& where,
                   std::initializer_list<std::string_view> known) const {
        // `where` is given without a trailing dot here, because NotASetting adds it; Seconds
        // expects the dot to be included.
        for (const auto& [key, value] : object.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) NotASetting(where, key);
    }
    void NotASetting(const std::string& where, const std::string& key) const {
        // At the root `where` is empty and the key stands alone; inside a section it reads like
        // latencySeconds.foo.
        Log::Error("Ad network: " + m_file + ": " + where + (where.empty() ? "" : ".") + key +
                   " is not a setting; it is ignored");
    }

    // `out` comes in holding the default and is written just for a number of zero or more. `where`
    // is a ready prefix: "latencySeconds." with the key "load" is reported as latencySeconds.load.
    void Seconds(const Json& object, const char* key, const std::string& where, double& out) const {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (found->is_number() && found->get<double>() >= 0.0)
            out = found->get<double>();
        else
            Bad(where + key, found->dump() + " is not a number of seconds");
    }

    // Lays the fields found in `j` over what `unit` already holds, so absent and refused fields
    // keep their earlier value. The format is not read here: the caller has set it.
    void Unit(const Json& j, const std::string& where, bool testUnit, AdUnitSettings& unit) const {
        if (!j.is_object()) {
            Bad(where, "must be an object");
            return;
        }
        for (const auto& [key, value] : j.items())
            if (!IsUnitKey(key)) NotASetting(where, key);
        // One line covers both keys, and the loop below then skips them, so a malformed fillRate
        // on a test unit is not reported a second time.
        if (testUnit && (j.contains("fillRate") || j.contains("error")))
            Log::Error("Ad network: " + m_file + ": " + where +
                       ": the published test units always fill; fillRate and error are ignored");
        // Walks the table, not the JSON, which gives the error lines a fixed order. A bad field
        // does not stop the ones after it.
        for (const UnitField& field : kUnitFields) {
            const auto f = j.find(field.key);
            if (f == j.end() || (testUnit && field.ignoredByTestUnits)) continue;
            if (!field.read(*f, unit))
                Bad(where + "." + std::string(field.key), f->dump() + " " + std::string(field.isNot));
        }
    }

    void Adapters(const Json& j, AdNetworkSettings& settings) const {
        // An empty list is refused because a unit without an adapter of its own falls back on the
        // first one, so there must be one.
        if (!j.is_array() || j.empty()) {
            Bad("adapters", "must be a list of at least one adapter");
            return;
        }
        // Collected on the side and moved over at the end, so the list is replaced whole or not at
        // all.
        std::vector<std::pair<std::string, AdapterStatus>> adapters;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& a = j[i];
            const std::string where = "adapters[" + std::to_string(i) + "]";
            // The object test guards value(), which throws on other types. A missing state, one
            // that is not text and an unknown name all give nullopt.
            const auto state = a.is_object() && a.value("state", Json()).is_string()
                                   ? ParseAdapterState(a["state"].get<std::string>())
                                   : std::nullopt;
            // Name and state are required. Description and latencyMillis default to a value of the
            // right type, so leaving them out passes: {"name": "A", "state": "Ready"} gets an
            // empty description and 0 ms.
            if (!a.is_object() || !a.value("name", Json()).is_string() ||
                a["name"].get<std::string>().empty() || !state ||
                !a.value("description", Json("")).is_string() ||
                !a.value("latencyMillis", Json(0)).is_number_integer()) {
                // One bad entry drops the list: with three entries and the second one wrong, the
                // first is discarded too and the default adapters stay.
                Bad(where,
                    "is not {\"name\": TEXT, \"state\": \"Ready\"|\"NotReady\", \"description\": TEXT, "
                    "\"latencyMillis\": INTEGER}");
                return;
            }
            adapters.push_back(
                {a["name"].get<std::string>(),
                 {*state, a.value("description", std::string()), a.value("latencyMillis", 0)}});
        }
        settings.adapters = std::move(adapters);
    }

    // Each section is optional and independent of the others; the order here just fixes the order
    // of the error lines.
    void All(const Json& root, AdNetworkSettings& settings) const {
        CheckKeys(root, "",
                  {"latencySeconds", "expirySeconds", "screenWidthDp", "rewardSeconds", "consentRegion",
                   "adapters", "testUnits", "units"});
        if (const auto f = root.find("latencySeconds"); f != root.end()) Latencies(*f, settings);
        if (const auto f = root.find("expirySeconds"); f != root.end()) Expiries(*f, settings);
        if (const auto f = root.find("screenWidthDp"); f != root.end()) {
            // The range is tested on the 64-bit value, which makes the narrowing to int below
            // lossless.
            if (f->is_number_integer() && f->get<std::int64_t>() >= 1 && f->get<std::int64_t>() <= 100000)
                settings.screenWidthDp = f->get<int>();
            else
                Bad("screenWidthDp", f->dump() + " is not a width in dp");
        }
        Seconds(root, "rewardSeconds", "", settings.rewardSeconds);
        if (const auto f = root.find("consentRegion"); f != root.end()) {
            const auto region = f->is_string() ? ParseConsentRegion(f->get<std::string>()) : std::nullopt;
            if (region)
                settings.consentRegion = *region;
            else
                Bad("consentRegion", f->dump() + " is not \"eea\" or \"other\"");
        }
        if (const auto f = root.find("adapters"); f != root.end()) Adapters(*f, settings);
        if (const auto f = root.find("testUnits"); f != root.end()) TestUnits(*f, settings);
        if (const auto f = root.find("units"); f != root.end()) Units(*f, settings);
    }

    void Latencies(const Json& f, AdNetworkSettings& settings) const {
        // A section of the wrong type is given up as a whole, leaving its defaults in place.
        if (!f.is_object()) {
            Bad("latencySeconds", "must be an object");
            return;
        }
        CheckKeys(f, "latencySeconds", {"initialization", "load", "consentUpdate", "consentForm"});
        Seconds(f, "initialization", "latencySeconds.", settings.initializationSeconds);
        Seconds(f, "load", "latencySeconds.", settings.loadSeconds);
        Seconds(f, "consentUpdate", "latencySeconds.", settings.consentUpdateSeconds);
        Seconds(f, "consentForm", "latencySeconds.", settings.consentFormSeconds);
    }

    void Expiries(const Json& f, AdNetworkSettings& settings) const {
        if (!f.is_object()) {
            Bad("expirySeconds", "must be an object");
            return;
        }
        CheckKeys(f, "expirySeconds", {"fullScreen", "appOpen"});
        Seconds(f, "fullScreen", "expirySeconds.", settings.fullScreenExpirySeconds);
        Seconds(f, "appOpen", "expirySeconds.", settings.appOpenExpirySeconds);
    }

    /// The published test units' settings, by format.
    void TestUnits(const Json& f, AdNetworkSettings& settings) const {
        if (!f.is_object()) {
            Bad("testUnits", "must be an object");
            return;
        }
        for (const auto& [name, unit] : f.items()) {
            const auto format = ParseAdFormat(name);
            if (!format) {
                Bad("testUnits." + name, "is not a format (" + AdFormatNames() + ")");
                continue;
            }
            // Edits the defaulted slot in place: {"rewarded": {"value": 5000}} changes what that
            // test unit pays and keeps its reward of 10 coins. The slot's format was set by the
            // constructor.
            Unit(unit, "testUnits." + name, true, settings.testUnits[static_cast<int>(*format)]);
        }
    }

    /// The game's own units, by unit id; each names its format.
    void Units(const Json& f, AdNetworkSettings& settings) const {
        if (!f.is_object()) {
            Bad("units", "must be an object");
            return;
        }
        for (const auto& [id, unit] : f.items()) {
            const std::string where = "units[\"" + id + "\"]";
            // The key of an entry is an ad unit id, which does not tell the format, so the entry
            // has to name it.
            const auto format = unit.is_object() && unit.value("format", Json()).is_string()
                                    ? ParseAdFormat(unit["format"].get<std::string>())
                                    : std::nullopt;
            if (!format) {
                LeftOut(where, "needs a \"format\" (" + AdFormatNames() + ")");
                continue;
            }
            // Test units are set by format in their own section; an entry here would give the same
            // id a second set of settings.
            if (TestAdUnitFormat(id)) {
                LeftOut(where, "is a published test unit, set under testUnits");
                continue;
            }
            // Starts from the defaults for each id, so nothing carries over from the unit before.
            // A unit with a bad field is still stored: a fillRate of 1.5 is reported and the unit
            // keeps 1.0.
            AdUnitSettings settingsOfUnit;
            settingsOfUnit.format = *format;
            Unit(unit, where, false, settingsOfUnit);
            settings.units[id] = std::move(settingsOfUnit);
        }
    }

private:
    std::string m_file;
};

}  // namespace

AdNetworkSettings::AdNetworkSettings() {
    // A default AdUnitSettings says Banner, so without this the slots of the other formats would
    // claim the wrong one.
    for (const AdFormat format : kAllAdFormats) testUnits[static_cast<int>(format)].format = format;
}

AdNetworkSettings AdNetworkSettings::Read(const std::filesystem::path& contentDir) {
    AdNetworkSettings settings;
    const std::filesystem::path file = contentDir / "ads.json";
    std::error_code error;
    // The error_code overload reports failure without throwing. Just a file that is not there
    // returns quietly; one that exists but cannot be examined goes on to the read below, where a
    // failure is logged.
    if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) return settings;
    const Result<Json> root = ReadJsonFile(file, file.string());
    if (!root) {
        Log::Error("Ad network: " + root.Error() + "; the network uses its defaults");
        return settings;
    }
    // Valid JSON can also be a list or a bare value, and the sections are looked up by key, which
    // needs an object.
    if (!root->is_object()) {
        Log::Error("Ad network: " + file.string() + " is not a JSON object; the network uses its defaults");
        return settings;
    }
    SettingsReader(file.string()).All(*root, settings);
    return settings;
}

}  // namespace rr
