// Result<T>: the outcome of a runtime operation that can fail: a value, or an error text saying what went wrong.
//
// Failures the caller must handle (a file that will not open, a store that cannot be written, a scene name
// nobody registered) come back as a Result instead of an optional that means "failed" or an out-parameter.
// Programmer errors are not Results: they stop with a sentence (see the asserts in Handle.h and World.h).
// Result<void> carries no value. Both are [[nodiscard]], so a dropped failure is a compile warning.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The error side, spelled at the return site: `return Error { "cannot open " + path };`.
struct Error {
    std::string text;
};

template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        assert(ok() && "Result::value() read on a failed result");
        return std::get<0>(m_state);
    }
    const T& value() const&
    {
        assert(ok() && "Result::value() read on a failed result");
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        assert(ok() && "Result::value() read on a failed result");
        return std::get<0>(std::move(m_state));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const
    {
        assert(!ok() && "Result::error() read on a successful result");
        return std::get<1>(m_state).text;
    }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template<>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error.text))
        , m_failed(true)
    {
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const
    {
        assert(m_failed && "Result::error() read on a successful result");
        return m_error;
    }

private:
    std::string m_error;
    bool m_failed { false };
};

}
