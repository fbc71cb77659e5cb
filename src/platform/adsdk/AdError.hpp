#pragma once
// An error of the ad network: why a load failed or why a full-screen ad could not be shown. It
// carries a code, the domain the code belongs to and a message for people.

#include <string>
#include <string_view>

namespace rr {

/// Why a load failed.
enum class LoadErrorCode : int {
    InternalError = 0,   ///< the network failed on its side
    InvalidRequest = 1,  ///< empty or unknown ad unit, or a unit of another format
    NetworkError = 2,    ///< the device could not reach the network
    NoFill = 3,          ///< the request was fine but no ad was available
};

/// Why a full-screen ad could not be shown.
enum class ShowErrorCode : int {
    InternalError = 0,     ///< the ad could not be presented
    AdReused = 1,          ///< the ad has been shown already; each loaded ad shows once
    AdNotReady = 2,        ///< the ad has not finished loading
    AppNotForeground = 3,  ///< the app is in the background
    AdExpired = 4,         ///< the ad was loaded too long ago
    AnotherAdShowing = 5,  ///< another full-screen ad is on screen
};

class AdError {
public:
    /// The domain of every code the network reports.
    static constexpr std::string_view kDomain = "AdNetwork";

    AdError(int code, std::string message, std::string domain = std::string(kDomain));
    AdError(LoadErrorCode code, std::string message);
    AdError(ShowErrorCode code, std::string message);

    int Code() const { return m_code; }
    const std::string& Domain() const { return m_domain; }
    const std::string& Message() const { return m_message; }
    /// "Code: 3, Domain: AdNetwork, Message: No fill." — the error's text form.
    std::string ToString() const;

    bool operator==(const AdError&) const = default;

private:
    int m_code;
    std::string m_message;
    std::string m_domain;
};

}  // namespace rr
