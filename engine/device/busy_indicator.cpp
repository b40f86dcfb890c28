/*
 * Keeps the spinner's style and its on/off switch in a service of the current world, created on
 * first use. The two are independent: Start under DontShow makes isRunning true and leaves the
 * style alone.
 */
#include "engine/device/busy_indicator.h"

#include "engine/core/world.h"

namespace kivo {
namespace {

struct BusyIndicatorState : WorldService {
    explicit BusyIndicatorState(World&) {}
    BusyIndicatorStyle style = BusyIndicatorStyle::DontShow;
    bool running = false;
};

BusyIndicatorState& State() { return World::Current().Service<BusyIndicatorState>(); }

}  // namespace

BusyIndicatorStyle BusyIndicator::style() { return State().style; }
void BusyIndicator::SetStyle(BusyIndicatorStyle style) { State().style = style; }
void BusyIndicator::Start() { State().running = true; }
void BusyIndicator::Stop() { State().running = false; }
bool BusyIndicator::isRunning() { return State().running; }

}  // namespace kivo
