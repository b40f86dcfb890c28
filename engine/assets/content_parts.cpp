#include "engine/assets/content_parts.h"

#include <utility>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kivo {
namespace {

// Before the load queue delivers, so that a load its part let go is on its way that frame.
constexpr int kArrivalOrder = -1;

enum class PartState { Fetching = 0, Arrived = 1, Failed = 2 };

#ifdef __EMSCRIPTEN__
// The page's content parts (page.js, Module.kivoContent); without them, as under Node, every
// file counts as at hand.
EM_JS(int, PartHolding, (const char* path), {
    return Module.kivoContent ? Module.kivoContent.partHolding(UTF8ToString(path)) : -1;
});
EM_JS(void, FetchPart, (int part), { Module.kivoContent.fetch(part); });
EM_JS(int, StateOfPart, (int part), { return Module.kivoContent.state(part); });
EM_JS(double, FetchedShare, (), { return Module.kivoContent ? Module.kivoContent.progress() : -1; });
#else
// Every file is on disk.
int PartHolding(const char*) { return -1; }
void FetchPart(int) {}
int StateOfPart(int) { return static_cast<int>(PartState::Arrived); }
double FetchedShare() { return -1.0; }
#endif

}  // namespace

ContentParts::ContentParts(World& world) {
    world.OnPhase(FramePhase::DeliverLoads, kArrivalOrder, [this] { RunArrived(); });
}

void ContentParts::WhenAtHand(const std::string& path, std::function<void()> then) {
    const int part = PartHolding(path.c_str());
    if (part < 0) {
        then();
        return;
    }
    FetchPart(part);
    waiting_.push_back(Waiting{part, path, std::move(then)});
}

std::optional<float> ContentParts::fetchProgress() const {
    const double share = FetchedShare();
    if (share < 0.0) return std::nullopt;
    return static_cast<float>(share);
}

void ContentParts::RunArrived() {
    if (waiting_.empty()) return;
    std::vector<Waiting> arrived;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const auto state = static_cast<PartState>(StateOfPart(it->part));
        if (state == PartState::Fetching) {
            ++it;
            continue;
        }
        if (state == PartState::Failed) Log::Error("The content holding " + it->path + " could not be fetched");
        arrived.push_back(std::move(*it));
        it = waiting_.erase(it);
    }
    // Taken out first: what they start may wait for a part in turn.
    for (Waiting& done : arrived) done.then();
}

}  // namespace kivo
