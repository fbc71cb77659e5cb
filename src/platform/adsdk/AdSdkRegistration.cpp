/*
 * Turns the state of the ad SDK and its simulated network into named fields that scripts can read
 * but not write. RegisterAdSdk gives AddReadOnly one small getter per field; AddReadOnly wraps it
 * in a reader and a refusing writer and adds both to the component registry. No value is stored
 * here: a getter runs when its field is read, against the network that is current at that moment,
 * so registering does not need a network to exist yet.
 */
#include "platform/adsdk/AdSdkRegistration.hpp"

#include <functional>
#include <string>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"

namespace rr {
namespace {

// `read` is called only with a network that exists, so the getters below need no null check of
// their own.
void AddReadOnly(const std::string& typeName, const std::string& field,
                 std::function<FieldValue(const AdNetwork&)> read) {
    // The registry keeps both lambdas after this call returns, so they capture the names and the
    // getter by value; references to the parameters would dangle.
    ComponentRegistry::Instance().AddStatic(
        typeName,
        {field,
         [read, typeName] {
             const AdNetwork* network = AdNetwork::Current(typeName);
             return network ? read(*network) : FieldValue{};
         },
         [typeName, field](const Json&, const ReadContext&) -> ReadResult {
             return JsonError{"", typeName + "." + field + " is read only: it shows the ad SDK's state"};
         }});
}

// Copies the characters, so the field's value does not depend on how long the viewed text lives.
FieldValue Text(std::string_view text) {
    return {std::string(text)};
}

}  // namespace

void RegisterAdSdk() {
    // Kept across calls, so a repeated call does not add the same field names to the registry
    // again.
    static bool registered = false;
    if (registered) return;
    registered = true;

    AddReadOnly("MobileAds", "initialized", [](const AdNetwork& n) { return FieldValue{n.Initialized()}; });
    AddReadOnly("MobileAds", "initializeCalls",
                [](const AdNetwork& n) { return FieldValue{n.InitializeCalls()}; });
    AddReadOnly("MobileAds", "raiseAdEventsOnMainThread",
                [](const AdNetwork& n) { return FieldValue{n.RaisesAdEventsOnMainThread()}; });
    AddReadOnly("MobileAds", "iosAppPauseOnBackground",
                [](const AdNetwork& n) { return FieldValue{n.IosAppPauseOnBackground()}; });
    AddReadOnly("MobileAds", "requestConfigurationSet",
                [](const AdNetwork& n) { return FieldValue{n.RequestConfigurationSet().has_value()}; });
    // Reads Unspecified both when no configuration was set and when one was set with that tag;
    // requestConfigurationSet tells the two cases apart.
    AddReadOnly("MobileAds", "tagForChildDirectedTreatment", [](const AdNetwork& n) {
        const auto& c = n.RequestConfigurationSet();
        return Text(RequestTagName(c ? c->tagForChildDirectedTreatment : RequestTag::Unspecified));
    });
    AddReadOnly("MobileAds", "tagForUnderAgeOfConsent", [](const AdNetwork& n) {
        const auto& c = n.RequestConfigurationSet();
        return Text(RequestTagName(c ? c->tagForUnderAgeOfConsent : RequestTag::Unspecified));
    });
    // Empty when there is no configuration or when it leaves the flag unset. A flag set to false
    // still reads as false, because the test looks at whether the optional holds a value, not at
    // the value.
    AddReadOnly("MobileAds", "sameAppKeyEnabled", [](const AdNetwork& n) {
        const auto& c = n.RequestConfigurationSet();
        return c && c->sameAppKeyEnabled ? FieldValue{*c->sameAppKeyEnabled} : FieldValue{};
    });

    AddReadOnly("ConsentInformation", "consentStatus",
                [](const AdNetwork& n) { return Text(ConsentStatusName(n.Consent().Status())); });
    AddReadOnly("ConsentInformation", "canRequestAds",
                [](const AdNetwork& n) { return FieldValue{n.Consent().CanRequestAds()}; });
    AddReadOnly("ConsentInformation", "region",
                [](const AdNetwork& n) { return Text(ConsentRegionName(n.Consent().Region())); });
    AddReadOnly("ConsentInformation", "formOnScreen",
                [](const AdNetwork& n) { return FieldValue{n.Consent().FormOnScreen()}; });
    AddReadOnly("ConsentInformation", "updateRequests",
                [](const AdNetwork& n) { return FieldValue{n.Consent().UpdateRequests()}; });

    AddReadOnly("AdNetwork", "adOnScreen", [](const AdNetwork& n) {
        const auto format = n.AdOnScreen();
        return format ? Text(AdFormatName(*format)) : FieldValue{};
    });
    AddReadOnly("AdNetwork", "closeAsk", [](const AdNetwork& n) { return FieldValue{n.CloseAskOnScreen()}; });
    AddReadOnly("AdNetwork", "bannersOnDisplay",
                [](const AdNetwork& n) { return FieldValue{n.BannersOnDisplay()}; });
    AddReadOnly("AdNetwork", "impressions", [](const AdNetwork& n) { return FieldValue{n.Impressions()}; });
    // Each entry of kAllAdFormats gets its own counter field, so the names follow AdFormatName.
    // The format is captured by value because the getter runs after the loop has ended.
    for (const AdFormat format : kAllAdFormats) {
        AddReadOnly("AdNetwork", std::string(AdFormatName(format)) + "Loads",
                    [format](const AdNetwork& n) { return FieldValue{n.LoadRequests(format)}; });
    }
}

}  // namespace rr
