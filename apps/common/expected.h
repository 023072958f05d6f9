// How the front ends pass failures: a value or the error that took its place. A failure
// carries the one line the user is shown; callers add only the program's name.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace app {

struct Error {
    std::string message;
};

template <class T, class E = Error>
class [[nodiscard]] Expected {
public:
    Expected(T value) : held_(std::move(value)) {}
    Expected(E error) : held_(std::move(error)) {}

    explicit operator bool() const { return held_.index() == 0; }
    T& operator*() { return std::get<0>(held_); }
    const T& operator*() const { return std::get<0>(held_); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }
    const E& error() const { return std::get<1>(held_); }

private:
    std::variant<T, E> held_;
};

// A step with nothing to give back: success, or the error.
template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    Expected(E error) : error_(std::move(error)) {}

    explicit operator bool() const { return !error_; }
    const E& error() const { return *error_; }

private:
    std::optional<E> error_;
};

}  // namespace app
