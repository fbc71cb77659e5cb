/*
 * Holds an ad failure as a plain number, message and domain; load and show codes are both cast to
 * that number, so ToString prints the value without its enum name.
 */
#include "platform/adsdk/AdError.hpp"

#include <utility>

namespace rr {

AdError::AdError(int code, std::string message, std::string domain)
    : m_code(code), m_message(std::move(message)), m_domain(std::move(domain)) {}

AdError::AdError(LoadErrorCode code, std::string message)
    : AdError(static_cast<int>(code), std::move(message)) {}

AdError::AdError(ShowErrorCode code, std::string message)
    : AdError(static_cast<int>(code), std::move(message)) {}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(m_code) + ", Domain: " + m_domain + ", Message: " + m_message;
}

}  // namespace rr
