#pragma once
// What the network says about the response that delivered an ad: an id for the response and the
// adapter that served it.

#include <string>

namespace rr {

class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string mediationAdapterClassName, std::string adUnitId);

    /// 16 hexadecimal digits, unique within a run.
    const std::string& ResponseId() const { return m_responseId; }
    /// The adapter that served the ad (an entry of the network's adapter list).
    const std::string& MediationAdapterClassName() const { return m_adapter; }
    const std::string& AdUnitId() const { return m_adUnitId; }
    /// "Response ID: 5c2e0d9a41b7f386, Adapter: AdNetwork, Ad unit: ca-app-pub-.../..." — the
    /// response's text form.
    std::string ToString() const;

    bool operator==(const ResponseInfo&) const = default;

private:
    std::string m_responseId;
    std::string m_adapter;
    std::string m_adUnitId;
};

}  // namespace rr
