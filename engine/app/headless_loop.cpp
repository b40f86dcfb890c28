/*
 * Steps a world until the game asks to quit, a signal arrives or the time is up.
 */
#include "engine/app/headless_loop.h"

#include <atomic>
#include <csignal>

#include "engine/device/application.h"

namespace kivo {
namespace {

// Atomic because a signal handler writes it. Nothing here clears it, so once set no loop in the
// process steps again.
std::atomic<bool> interruptedFlag{false};
// Game time is summed in steps: a run of N seconds ends at the frame nearest N.
constexpr double kTimeTolerance = 1e-6;

extern "C" void OnInterrupt(int) { interruptedFlag.store(true); }

}  // namespace

bool HeadlessLoop::finished() const { return interruptedFlag.load() || Application::isQuitRequested(); }

bool HeadlessLoop::StepFrame() {
    if (finished()) return false;
    if (stats_ != nullptr) stats_->BeginFrame();
    world_.Step();
    if (stats_ != nullptr) stats_->EndFrame();
    return true;
}

std::string HeadlessLoop::StopReason() const { return interrupted() ? "interrupted" : "the game has quit"; }

void HeadlessLoop::Run(double seconds) {
    // Ten steps of 0.1 add up to just under 1.0; without the tolerance, a one-second run would
    // take an eleventh frame.
    const double end = world_.time() + seconds - kTimeTolerance;
    while ((seconds <= 0.0 || world_.time() < end) && StepFrame()) {
    }
}

void HeadlessLoop::StopOnInterrupt() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
}

bool HeadlessLoop::interrupted() { return interruptedFlag.load(); }

}  // namespace kivo
