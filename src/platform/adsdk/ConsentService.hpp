#pragma once
// The simulated consent service of one run: where the user's consent stands, kept in the data
// directory between runs as the real service keeps it in the app's storage, and the consent form
// that the player answers.
//
// An update of the consent information decides the status from the device's region: elsewhere
// consent is not required; in the European Economic Area it is required until the user has
// answered the consent form, and obtained after. Showing the form when it is required puts it on
// screen as an overlay, where it stays until the player answers it (AcceptForm) or it fails
// (FailForm). Answers come after the network's consent latencies and are delivered as the ad SDK
// delivers its events (AdNetwork).
//
// Stored in `consent.json`: {"consentStatus": "Obtained", "privacyOptions": "Required",
// "answered": true, "region": "eea"}; the region only once it has been set for this device.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/adsdk/AdCallback.hpp"
#include "platform/adsdk/ConsentRegion.hpp"
#include "platform/adsdk/ConsentRequestParameters.hpp"
#include "platform/adsdk/ConsentStatus.hpp"
#include "platform/adsdk/FormError.hpp"
#include "platform/engine/base/Result.hpp"

namespace rr {

class AdNetwork;

class ConsentService {
public:
    /// Gets the error, or nothing on success.
    using FormCallback = AdCallback<std::optional<FormError>>;
    static constexpr const char* kFileName = "consent.json";

    /// Reads what earlier runs stored in `file`; an empty path keeps everything in memory. A
    /// damaged file is moved aside with an error line and consent starts unknown; something other
    /// than a file in its place (a folder, a FIFO) is left alone, with an error line, and consent
    /// is kept in memory for this run. Each change is stored by replacing the file whole
    /// (StoredFile.hpp): a failed write keeps the old file and logs an error line.
    /// ReadOnly: the data directory cannot be written; the file is read and never written.
    enum class FileAccess { ReadWrite, ReadOnly };
    ConsentService(AdNetwork& network, std::filesystem::path file, ConsentRegion defaultRegion,
                   FileAccess access = FileAccess::ReadWrite);
    /// Fails, saying why, when a consent answer of this run could not be stored or the file could
    /// not be used at all; read-only on purpose is not a failure.
    rr::Status Saved() const;

    // --- the consent SDK --------------------------------------------------------------------
    ConsentStatus Status() const { return m_status; }
    PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() const { return m_privacyOptions; }
    /// Consent obtained or not required.
    bool CanRequestAds() const {
        return m_status == ConsentStatus::Obtained || m_status == ConsentStatus::NotRequired;
    }
    /// Refreshes the status for the device's region (or the debug geography) and stores it.
    void Update(const ConsentRequestParameters& parameters, FormCallback onUpdated);
    /// When consent is required, loads the form and puts it on screen; `onDismissed` runs when the
    /// player answers it or it fails. When it is not required, `onDismissed` runs with no error.
    void LoadAndShowConsentFormIfRequired(FormCallback onDismissed);
    /// When privacy options are required, puts the form on screen for the player to change their
    /// answer; otherwise `onDismissed` gets an error.
    void ShowPrivacyOptionsForm(FormCallback onDismissed);
    /// Forgets the stored consent: the status becomes unknown (the region stays).
    void Reset();

    // --- the device and the player ----------------------------------------------------------
    /// The device's region from now on, kept for later runs on this device.
    void SetRegion(ConsentRegion region);
    ConsentRegion Region() const { return m_region; }
    /// Every later update in this run fails with `message`.
    void FailUpdates(std::string message) { m_updateFailure = std::move(message); }
    /// The player answers the form on screen; false when there is none.
    bool AcceptForm();
    /// The form on screen fails with `message`; with none on screen, the next form that would be
    /// shown fails with it instead.
    void FailForm(std::string message);
    bool FormOnScreen() const { return m_form.has_value(); }
    int UpdateRequests() const { return m_updateRequests; }
    /// How often a consent update or the consent form ended in an error in this run. The game
    /// starts the ad SDK even then, so ads may be requested without consent after one.
    int GatheringFailures() const { return m_gatheringFailures; }

private:
    enum class FormKind { Consent, PrivacyOptions };
    struct Form {
        FormKind kind;
        FormCallback onDismissed;
    };

    void ShowForm(FormKind kind, FormCallback onDismissed);
    void Refresh(DebugGeography geography);
    // Reads the file through the stored-file opening (StoredJson.hpp).
    void Read();
    // Takes the fields of a consent file when they are all there and sound; else why not.
    rr::Status TakeFields(const nlohmann::json& root);
    void Save() const;

    AdNetwork& m_network;
    std::filesystem::path m_file;
    // Why what this run decided is not stored; empty while it is.
    mutable std::string m_lost;
    ConsentRegion m_region;
    bool m_regionStored = false;
    ConsentStatus m_status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus m_privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
    bool m_answered = false;
    std::optional<std::string> m_updateFailure;
    std::optional<std::string> m_formFailure;
    std::optional<Form> m_form;
    int m_updateRequests = 0;
    int m_gatheringFailures = 0;
};

}  // namespace rr
