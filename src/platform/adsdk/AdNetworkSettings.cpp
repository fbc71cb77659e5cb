#include "platform/adsdk/AdNetworkSettings.hpp"

#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

/// Reads one file, writing an error line for each bad value it finds.
class SettingsReader {
public:
    explicit SettingsReader(std::string file) : m_file(std::move(file)) {}

    void Bad(const std::string& key, const std::string& why) const {
        Log::Error("Ad network: " + m_file + ": " + key + " " + why + "; the default is kept");
    }
    void LeftOut(const std::string& key, const std::string& why) const {
        Log::Error("Ad network: " + m_file + ": " + key + " " + why + "; the unit is left out");
    }

    /// Each key of `object` must be one of `known`.
    void CheckKeys(const Json& object, const std::string& where,
                   std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (const std::string_view k : known) found = found || k == key;
            if (!found)
                Log::Error("Ad network: " + m_file + ": " + where + (where.empty() ? "" : ".") + key +
                           " is not a setting; it is ignored");
        }
    }

    void Seconds(const Json& object, const char* key, const std::string& where, double& out) const {
        const auto found = object.find(key);
        if (found == object.end()) return;
        if (found->is_number() && found->get<double>() >= 0.0)
            out = found->get<double>();
        else
            Bad(where + key, found->dump() + " is not a number of seconds");
    }

    void Unit(const Json& j, const std::string& where, bool testUnit, AdUnitSettings& unit) const {
        if (!j.is_object()) {
            Bad(where, "must be an object");
            return;
        }
        CheckKeys(j, where,
                  {"format", "fillRate", "latencySeconds", "value", "currency", "precision", "reward",
                   "adapter", "error"});
        const std::string prefix = where + ".";
        if (testUnit && (j.contains("fillRate") || j.contains("error")))
            Log::Error("Ad network: " + m_file + ": " + where +
                       ": the published test units always fill; fillRate and error are ignored");
        if (const auto f = j.find("fillRate"); f != j.end() && !testUnit) {
            if (f->is_number() && f->get<double>() >= 0.0 && f->get<double>() <= 1.0)
                unit.fillRate = f->get<double>();
            else
                Bad(prefix + "fillRate", f->dump() + " is not a share from 0 to 1");
        }
        if (const auto f = j.find("latencySeconds"); f != j.end()) {
            if (f->is_number() && f->get<double>() >= 0.0)
                unit.latencySeconds = f->get<double>();
            else
                Bad(prefix + "latencySeconds", f->dump() + " is not a number of seconds");
        }
        if (const auto f = j.find("value"); f != j.end()) {
            if (f->is_number_integer())
                unit.value.value = f->get<std::int64_t>();
            else
                Bad(prefix + "value", f->dump() + " is not a whole number of micro-units");
        }
        if (const auto f = j.find("currency"); f != j.end()) {
            if (f->is_string())
                unit.value.currencyCode = f->get<std::string>();
            else
                Bad(prefix + "currency", f->dump() + " is not a currency code");
        }
        if (const auto f = j.find("precision"); f != j.end()) {
            const auto precision = f->is_string() ? ParsePrecision(f->get<std::string>()) : std::nullopt;
            if (precision)
                unit.value.precision = *precision;
            else
                Bad(prefix + "precision",
                    f->dump() + " is not Unknown, Estimated, PublisherProvided or Precise");
        }
        if (const auto f = j.find("reward"); f != j.end()) {
            if (f->is_object() && f->value("type", Json()).is_string() &&
                f->value("amount", Json()).is_number())
                unit.reward = {(*f)["type"].get<std::string>(), (*f)["amount"].get<double>()};
            else
                Bad(prefix + "reward", f->dump() + " is not {\"type\": TEXT, \"amount\": NUMBER}");
        }
        if (const auto f = j.find("adapter"); f != j.end()) {
            if (f->is_string())
                unit.adapter = f->get<std::string>();
            else
                Bad(prefix + "adapter", f->dump() + " is not an adapter name");
        }
        if (const auto f = j.find("error"); f != j.end() && !testUnit) {
            const bool ok = f->is_object() && f->value("code", Json()).is_number_integer() &&
                            f->value("message", Json()).is_string() &&
                            (*f)["code"].get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                            (*f)["code"].get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (ok)
                unit.error = AdError((*f)["code"].get<int>(), (*f)["message"].get<std::string>());
            else
                Bad(prefix + "error", f->dump() + " is not {\"code\": INTEGER, \"message\": TEXT}");
        }
    }

    void Adapters(const Json& j, AdNetworkSettings& settings) const {
        if (!j.is_array() || j.empty()) {
            Bad("adapters", "must be a list of at least one adapter");
            return;
        }
        std::vector<std::pair<std::string, AdapterStatus>> adapters;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& a = j[i];
            const std::string where = "adapters[" + std::to_string(i) + "]";
            const auto state = a.is_object() && a.value("state", Json()).is_string()
                                   ? ParseAdapterState(a["state"].get<std::string>())
                                   : std::nullopt;
            if (!a.is_object() || !a.value("name", Json()).is_string() ||
                a["name"].get<std::string>().empty() || !state ||
                !a.value("description", Json("")).is_string() ||
                !a.value("latencyMillis", Json(0)).is_number_integer()) {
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

    void All(const Json& root, AdNetworkSettings& settings) const {
        CheckKeys(root, "",
                  {"latencySeconds", "expirySeconds", "screenWidthDp", "rewardSeconds", "consentRegion",
                   "adapters", "testUnits", "units"});
        if (const auto f = root.find("latencySeconds"); f != root.end()) {
            if (f->is_object()) {
                CheckKeys(*f, "latencySeconds", {"initialization", "load", "consentUpdate", "consentForm"});
                Seconds(*f, "initialization", "latencySeconds.", settings.initializationSeconds);
                Seconds(*f, "load", "latencySeconds.", settings.loadSeconds);
                Seconds(*f, "consentUpdate", "latencySeconds.", settings.consentUpdateSeconds);
                Seconds(*f, "consentForm", "latencySeconds.", settings.consentFormSeconds);
            } else {
                Bad("latencySeconds", "must be an object");
            }
        }
        if (const auto f = root.find("expirySeconds"); f != root.end()) {
            if (f->is_object()) {
                CheckKeys(*f, "expirySeconds", {"fullScreen", "appOpen"});
                Seconds(*f, "fullScreen", "expirySeconds.", settings.fullScreenExpirySeconds);
                Seconds(*f, "appOpen", "expirySeconds.", settings.appOpenExpirySeconds);
            } else {
                Bad("expirySeconds", "must be an object");
            }
        }
        if (const auto f = root.find("screenWidthDp"); f != root.end()) {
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
        if (const auto f = root.find("testUnits"); f != root.end()) {
            if (f->is_object()) {
                for (const auto& [name, unit] : f->items()) {
                    const auto format = ParseAdFormat(name);
                    if (!format) {
                        Bad("testUnits." + name, "is not a format (" + AdFormatNames() + ")");
                        continue;
                    }
                    Unit(unit, "testUnits." + name, true, settings.testUnits[static_cast<int>(*format)]);
                }
            } else {
                Bad("testUnits", "must be an object");
            }
        }
        if (const auto f = root.find("units"); f != root.end()) {
            if (f->is_object()) {
                for (const auto& [id, unit] : f->items()) {
                    const std::string where = "units[\"" + id + "\"]";
                    const auto format = unit.is_object() && unit.value("format", Json()).is_string()
                                            ? ParseAdFormat(unit["format"].get<std::string>())
                                            : std::nullopt;
                    if (!format) {
                        LeftOut(where, "needs a \"format\" (" + AdFormatNames() + ")");
                        continue;
                    }
                    if (TestAdUnitFormat(id)) {
                        LeftOut(where, "is a published test unit, set under testUnits");
                        continue;
                    }
                    AdUnitSettings settingsOfUnit;
                    settingsOfUnit.format = *format;
                    Unit(unit, where, false, settingsOfUnit);
                    settings.units[id] = std::move(settingsOfUnit);
                }
            } else {
                Bad("units", "must be an object");
            }
        }
    }

private:
    std::string m_file;
};

}  // namespace

AdNetworkSettings::AdNetworkSettings() {
    for (const AdFormat format : kAllAdFormats) testUnits[static_cast<int>(format)].format = format;
}

AdNetworkSettings AdNetworkSettings::Read(const std::filesystem::path& contentDir) {
    AdNetworkSettings settings;
    const std::filesystem::path file = contentDir / "ads.json";
    std::error_code error;
    if (std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found) return settings;
    const Result<Json> root = ReadJsonFile(file, file.string());
    if (!root) {
        Log::Error("Ad network: " + root.Error() + "; the network uses its defaults");
        return settings;
    }
    if (!root->is_object()) {
        Log::Error("Ad network: " + file.string() + " is not a JSON object; the network uses its defaults");
        return settings;
    }
    SettingsReader(file.string()).All(*root, settings);
    return settings;
}

}  // namespace rr
