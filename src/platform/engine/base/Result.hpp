#pragma once
// The one shape of "this may fail" for I/O and parsing: a value (or nothing, for Status) or what
// went wrong, in words a person can act on. [[nodiscard]], so a failure is never dropped unread.
//
//   Result<BuildList> build = BuildList::Read(dir);
//   if (!build) return Fail(build.Error());
//   Use(*build);

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace rr {

/// A failure on its way into a Result: `return Fail("build.json: scenes: not an array");`.
template <class E = std::string>
struct Failure {
    E error;
};
template <class E>
Failure<E> Fail(E error) {
    return {std::move(error)};
}
inline Failure<std::string> Fail(const char* message) { return {message}; }

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    template <class F>
    Result(Failure<F> failure) : m_error(std::move(failure.error)) {}

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }

    T& operator*() {
        assert(Ok() && "reading the value of a failed result");
        return *m_value;
    }
    const T& operator*() const {
        assert(Ok() && "reading the value of a failed result");
        return *m_value;
    }
    T* operator->() { return &**this; }
    const T* operator->() const { return &**this; }
    /// Moves the value out.
    T Take() { return std::move(**this); }
    /// What went wrong; empty (default) when it did not.
    const E& Error() const { return m_error; }

private:
    std::optional<T> m_value;
    E m_error{};
};

/// Success, or what went wrong.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <class F>
    Result(Failure<F> failure) : m_failed(true), m_error(std::move(failure.error)) {}

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    const E& Error() const { return m_error; }

private:
    bool m_failed = false;
    E m_error{};
};

using Status = Result<void>;

}  // namespace rr
