#pragma once
// An error of the consent service: the consent information could not be updated, or a form could
// not be loaded or shown.

#include <string>

namespace rr {

enum class FormErrorCode : int {
    InternalError = 1,     ///< the service failed on its side
    Timeout = 2,           ///< the service did not answer in time
    InvalidOperation = 3,  ///< the call does not fit the current state (a form is already on screen, ...)
};

class FormError {
public:
    FormError(int code, std::string message) : m_code(code), m_message(std::move(message)) {}
    FormError(FormErrorCode code, std::string message)
        : FormError(static_cast<int>(code), std::move(message)) {}

    int ErrorCode() const { return m_code; }
    const std::string& Message() const { return m_message; }

    bool operator==(const FormError&) const = default;

private:
    int m_code;
    std::string m_message;
};

}  // namespace rr
