/*
 * Builds the response record from strings taken by value and moved in, and formats it as labelled
 * text.
 */
#include "platform/adsdk/ResponseInfo.hpp"

#include <utility>

namespace rr {

ResponseInfo::ResponseInfo(std::string responseId, std::string mediationAdapterClassName,
                           std::string adUnitId)
    : m_responseId(std::move(responseId)),
      m_adapter(std::move(mediationAdapterClassName)),
      m_adUnitId(std::move(adUnitId)) {}

std::string ResponseInfo::ToString() const {
    // Empty fields keep their labels: "Response ID: , Adapter: , Ad unit: ".
    return "Response ID: " + m_responseId + ", Adapter: " + m_adapter + ", Ad unit: " + m_adUnitId;
}

}  // namespace rr
