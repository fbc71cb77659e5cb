/*
 * Keeps the player's consent state, restores it from a JSON file at construction and writes it
 * back when it changes. Update derives the status from the region and the earlier answer; ShowForm
 * then puts at most one form on screen, which AcceptForm or FailForm ends. Callbacks get their
 * results through the network's scheduler. The delayed tasks of Update and ShowForm hold the
 * network weakly and reach this service through it, so once the network is gone they end without
 * running the callback.
 */
#include "platform/adsdk/ConsentService.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/store/StoredFile.hpp"
#include "platform/engine/store/StoredJson.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormOnScreen = "A consent form is already on screen.";

constexpr StoreFileWords kWords{"Consent", "consent starts unknown and is not stored in this run",
                                "consent starts unknown"};

}  // namespace

ConsentService::ConsentService(AdNetwork& network, std::filesystem::path file, ConsentRegion defaultRegion,
                               FileAccess access)
    : m_network(network), m_file(std::move(file)), m_region(defaultRegion) {
    Read();
    // Cleared only after Read, so a read-only run starts from the stored consent but never writes:
    // an empty path turns Save into a no-op.
    if (access == FileAccess::ReadOnly) m_file.clear();
    // A save the last run did not live to finish left its temporary copy; the file itself is whole.
    if (!m_file.empty()) RemoveUnfinishedReplacements(m_file);
}

rr::Status ConsentService::Saved() const {
    if (!m_lost.empty()) return Fail(m_lost);
    return {};
}

void ConsentService::Read() {
    if (m_file.empty()) return;
    const auto opened = OpenStoredJson(m_file, kWords, [this](const Json& root) { return TakeFields(root); });
    if (opened) return;
    m_lost = "consent could not be stored: " + ShownPath(m_file) +
             (opened.Error().damaged ? " is damaged and could not be moved aside" : " could not be used");
    m_file.clear();  // never write over what is there
}

// Checks every field before it assigns one, so a rejected file leaves the members at their
// starting values.
rr::Status ConsentService::TakeFields(const Json& root) {
    // Must come first, because json's value() throws on anything but an object.
    if (!root.is_object()) return Fail("it is not a JSON object");
    const Json s = root.value("consentStatus", Json()), p = root.value("privacyOptions", Json());
    const Json a = root.value("answered", Json()), r = root.value("region", Json());
    const auto status = s.is_string() ? ParseConsentStatus(s.get<std::string>()) : std::nullopt;
    const auto privacy =
        p.is_string() ? ParsePrivacyOptionsRequirementStatus(p.get<std::string>()) : std::nullopt;
    const auto region = r.is_string() ? ParseConsentRegion(r.get<std::string>()) : std::nullopt;
    // The region may be absent, in which case the default region stays. A region that is present
    // but not a known name rejects the whole file.
    if (!status || !privacy || !a.is_boolean() || (!r.is_null() && !region))
        return Fail("it does not hold a consent status, privacy options, an answered flag and a region");
    m_answered = a.get<bool>();
    m_status = *status;
    m_privacyOptions = *privacy;
    if (region) {
        m_region = *region;
        m_regionStored = true;
    }
    return {};
}

void ConsentService::Save() const {
    if (m_file.empty()) return;
    Json root = {{"consentStatus", ConsentStatusName(m_status)},
                 {"privacyOptions", PrivacyOptionsRequirementStatusName(m_privacyOptions)},
                 {"answered", m_answered}};
    // Written only once a region was set or read from the file; otherwise a later run would take
    // this run's default for a stored choice.
    if (m_regionStored) root["region"] = ConsentRegionName(m_region);
    const rr::Status replaced = ReplaceStoredFile(m_file, root.dump(2) + "\n");
    // A successful save clears an earlier failure, so Saved reports on the latest attempt.
    m_lost = replaced ? std::string() : "the consent answer could not be stored (" + replaced.Error() + ")";
    if (!replaced)
        Log::Error("Consent: the consent answer could not be stored (" + replaced.Error() + "); " +
                   ShownPath(m_file) + " keeps what it held");
}

void ConsentService::Update(const ConsentRequestParameters& parameters, FormCallback onUpdated) {
    ++m_updateRequests;
    // The failure and the debug geography are captured now, so changing them while the update is
    // under way does not affect its result.
    m_network.Schedule(
        m_network.Settings().consentUpdateSeconds,
        [weak = m_network.weak_from_this(), failure = m_updateFailure,
         geography = parameters.consentDebugSettings.debugGeography, onUpdated = std::move(onUpdated)] {
            const std::shared_ptr<AdNetwork> network = weak.lock();
            if (!network) return;
            if (failure) {
                ++network->Consent().m_gatheringFailures;
                onUpdated(FormError(FormErrorCode::InternalError, *failure));
                return;
            }
            // The state is refreshed and saved before the callback runs, so the callback already
            // sees the new status.
            network->Consent().Refresh(geography);
            onUpdated(std::nullopt);
        });
}

// A debug geography overrides the region for this refresh only; m_region keeps its value. With
// m_region Other, geography Eea and no answer yet, the status becomes Required; with Disabled it
// becomes NotRequired.
void ConsentService::Refresh(DebugGeography geography) {
    const ConsentRegion region = geography == DebugGeography::Eea      ? ConsentRegion::Eea
                                 : geography == DebugGeography::NotEea ? ConsentRegion::Other
                                                                       : m_region;
    if (region == ConsentRegion::Other) {
        m_status = ConsentStatus::NotRequired;
        m_privacyOptions = PrivacyOptionsRequirementStatus::NotRequired;
    } else {
        // An answer from an earlier run still counts, so a returning player is not asked again.
        m_status = m_answered ? ConsentStatus::Obtained : ConsentStatus::Required;
        m_privacyOptions = PrivacyOptionsRequirementStatus::Required;
    }
    Save();
}

void ConsentService::LoadAndShowConsentFormIfRequired(FormCallback onDismissed) {
    // Wraps the callback to count failures. Each error counts, including the one for a form
    // already on screen, and shares its counter with failed updates.
    ShowForm(FormKind::Consent, [weak = m_network.weak_from_this(), onDismissed = std::move(onDismissed)](
                                    const std::optional<FormError>& error) {
        if (const std::shared_ptr<AdNetwork> network = weak.lock(); network && error)
            ++network->Consent().m_gatheringFailures;
        onDismissed(error);
    });
}

void ConsentService::ShowPrivacyOptionsForm(FormCallback onDismissed) {
    ShowForm(FormKind::PrivacyOptions, std::move(onDismissed));
}

void ConsentService::ShowForm(FormKind kind, FormCallback onDismissed) {
    if (m_form) {
        m_network.Schedule(0.0, [onDismissed = std::move(onDismissed)] {
            onDismissed(FormError(FormErrorCode::InvalidOperation, kFormOnScreen));
        });
        return;
    }
    // What the form finds is decided when it has loaded.
    m_network.Schedule(m_network.Settings().consentFormSeconds,
                       [weak = m_network.weak_from_this(), kind, onDismissed = std::move(onDismissed)] {
                           const std::shared_ptr<AdNetwork> network = weak.lock();
                           if (!network) return;
                           ConsentService& consent = network->Consent();
                           if (kind == FormKind::Consent && consent.m_status != ConsentStatus::Required) {
                               onDismissed(std::nullopt);
                               return;
                           }
                           if (kind == FormKind::PrivacyOptions &&
                               consent.m_privacyOptions != PrivacyOptionsRequirementStatus::Required) {
                               onDismissed(FormError(FormErrorCode::InvalidOperation,
                                                     "Privacy options are not required for this user."));
                               return;
                           }
                           // A prepared failure is used up by the first form that would otherwise
                           // be shown. Requests that ended above, because no form was needed,
                           // leave it in place.
                           if (consent.m_formFailure) {
                               const std::string message = std::move(*consent.m_formFailure);
                               consent.m_formFailure.reset();
                               onDismissed(FormError(FormErrorCode::InternalError, message));
                               return;
                           }
                           // Checked again because two requests can both start while no form is
                           // up; the first to finish loading takes the screen and the second gets
                           // this error.
                           if (consent.m_form) {
                               onDismissed(FormError(FormErrorCode::InvalidOperation, kFormOnScreen));
                               return;
                           }
                           consent.m_form = Form{kind, onDismissed};
                       });
}

// The region is kept, so the next update without a debug geography works from the same one as
// before.
void ConsentService::Reset() {
    m_status = ConsentStatus::Unknown;
    m_privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
    m_answered = false;
    Save();
}

void ConsentService::SetRegion(ConsentRegion region) {
    m_region = region;
    m_regionStored = true;
    Save();
}

// Returns false when no form is up. Answering a privacy options form closes it but leaves the
// status and the stored file as they are.
bool ConsentService::AcceptForm() {
    if (!m_form) return false;
    // The form is taken out and the slot emptied before the callback is scheduled, so the callback
    // can ask for another form without being refused because of this one.
    Form form = std::move(*m_form);
    m_form.reset();
    if (form.kind == FormKind::Consent) {
        m_answered = true;
        m_status = ConsentStatus::Obtained;
        Save();
    }
    m_network.Schedule(0.0, [onDismissed = std::move(form.onDismissed)] { onDismissed(std::nullopt); });
    return true;
}

// Fails the form on screen, or with none up keeps the message for the next form due to appear. A
// second call before then replaces the first message.
void ConsentService::FailForm(std::string message) {
    if (!m_form) {
        m_formFailure = std::move(message);
        return;
    }
    Form form = std::move(*m_form);
    m_form.reset();
    m_network.Schedule(0.0, [onDismissed = std::move(form.onDismissed), message = std::move(message)] {
        onDismissed(FormError(FormErrorCode::InternalError, message));
    });
}

}  // namespace rr
