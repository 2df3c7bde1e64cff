// A value or the message that says why there is none: what the engine hands back for loads that
// can fail on outside data (a missing asset, a file that does not parse), instead of throwing.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : m_Value(std::move(value)) {}
    Result(Error error) : m_Error(std::move(error.message)) {}

    bool ok() const { return m_Value.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() {
        assert(ok());
        return *m_Value;
    }
    const T& value() const {
        assert(ok());
        return *m_Value;
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

    // Empty when ok().
    const std::string& error() const { return m_Error; }

private:
    std::optional<T> m_Value;
    std::string m_Error;
};

}  // namespace engine
