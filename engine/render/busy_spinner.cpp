/*
 * Builds the spinner as plain overlay quads, keeping no state between calls: the given time alone
 * decides which bar is darkest. Each call appends one quad per bar to the caller's list, leaving
 * what is already there in place, so the spinner covers whatever was added before it.
 */
#include "engine/render/busy_spinner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivo {
namespace {

constexpr int kBars = 12;
constexpr double kTurnsPerSecond = 1.0;
// The ring's outer radius as a share of the screen's shorter side.
constexpr float kLargeRadius = 0.06f;
constexpr float kSmallRadius = 0.035f;
// The faintest bar, trailing the darkest one.
constexpr float kTrailAlpha = 0.2f;

}  // namespace

void AppendBusySpinner(std::vector<OverlayQuad>& quads, BusyIndicatorStyle style, double seconds, int screenWidth,
                       int screenHeight) {
    if (style == BusyIndicatorStyle::DontShow) return;
    const float shorter = static_cast<float>(std::min(screenWidth, screenHeight));
    const float outer = shorter * (style == BusyIndicatorStyle::Large ? kLargeRadius : kSmallRadius);
    const float inner = outer * 0.5f;
    const float halfWidth = outer * 0.09f;
    const Vec2 centre(static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f);
    // Steps from bar to bar rather than gliding: at 2.3 seconds floor(27.6) is 27, and 27 % 12
    // makes bar 3 the head.
    const int head = static_cast<int>(std::floor(seconds * kTurnsPerSecond * kBars)) % kBars;
    for (int i = 0; i < kBars; ++i) {
        // Clockwise from the top, as a clock's hand turns.
        const float angle = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kBars;
        const Vec2 along(std::sin(angle), std::cos(angle));
        // A quarter turn clockwise from along; the top bar, pointing to (0, 1), gets (1, 0).
        const Vec2 across(along.y, -along.x);
        // Adding kBars keeps the remainder from going negative: with the head at 3, bar 5 is (3 -
        // 5 + 12) % 12 = 10 steps behind.
        const int behind = (head - i + kBars) % kBars;
        OverlayQuad bar;
        bar.corners = {centre + along * inner - across * halfWidth, centre + along * outer - across * halfWidth,
                       centre + along * outer + across * halfWidth, centre + along * inner + across * halfWidth};
        // Falls evenly from 1 at the head to kTrailAlpha at 11 steps behind; 10 steps behind gives
        // about 0.27.
        const float alpha = 1.0f - (1.0f - kTrailAlpha) * static_cast<float>(behind) / (kBars - 1);
        bar.color = Color{0.25f, 0.25f, 0.3f, alpha};
        quads.push_back(bar);
    }
}

}  // namespace kivo
