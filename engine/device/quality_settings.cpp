#include "engine/device/quality_settings.h"

#include "engine/core/world.h"

namespace kivo {
namespace {

// Two samples smooth bead edges at little cost, even on the software rasteriser.
constexpr int kDefaultAntiAliasing = 2;

struct QualityState : WorldService {
    explicit QualityState(World&) {}
    int antiAliasing = kDefaultAntiAliasing;
};

QualityState& State() { return World::Current().Service<QualityState>(); }

}  // namespace

int QualitySettings::antiAliasing() { return State().antiAliasing; }

void QualitySettings::SetAntiAliasing(int sampleCount) {
    int supported = 0;
    for (int count : {2, 4, 8}) {
        if (sampleCount >= count) supported = count;
    }
    State().antiAliasing = supported;
}

}  // namespace kivo
