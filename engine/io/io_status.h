#pragma once

#include <string>
#include <utility>

namespace kivo {

// The outcome of a file operation: success, or a message saying what failed and why.
struct [[nodiscard]] IoStatus {
    std::string error;

    bool Ok() const { return error.empty(); }
    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string message) { return {std::move(message)}; }
};

// A value read from outside, or the message saying why it could not be had.
template <typename T>
struct [[nodiscard]] IoResult {
    T value{};
    std::string error;

    bool Ok() const { return error.empty(); }
    static IoResult Success(T value) { return {std::move(value), {}}; }
    static IoResult Failure(std::string message) { return {T{}, std::move(message)}; }
};

}  // namespace kivo
