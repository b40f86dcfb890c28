#pragma once

#include <string>
#include <utility>

namespace kivo {

// Every reader of outside data (files, streams, the network, the command line, texts and
// assets from the content) says how it went with these two: Result<T> when it yields a value,
// Status when it only succeeds or fails. The error is one sentence that names what was read
// and why it could not be had; the caller logs it or shows it as it is, and on a failure goes
// on from a safe state with the value's defaults.

// The outcome of an operation without a value: success, or a message saying what failed and why.
struct [[nodiscard]] Status {
    std::string error;

    bool Ok() const { return error.empty(); }
    static Status Success() { return {}; }
    static Status Failure(std::string message) { return {std::move(message)}; }
};

// A value read from outside, or the message saying why it could not be had.
template <typename T>
struct [[nodiscard]] Result {
    T value{};
    std::string error;

    bool Ok() const { return error.empty(); }
    static Result Success(T value) { return {std::move(value), {}}; }
    static Result Failure(std::string message) { return {T{}, std::move(message)}; }
};

}  // namespace kivo
