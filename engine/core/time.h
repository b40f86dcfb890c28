#pragma once

#include <cstdint>

namespace kivo {

// The current world's frame clock, read once per frame and shared by everyone.
namespace Time {
float deltaTime();
float time();
double timeAsDouble();
std::uint64_t frameCount();
}  // namespace Time

}  // namespace kivo
