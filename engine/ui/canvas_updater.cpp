#include "engine/ui/canvas_updater.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace kivo {
namespace {

// Enough for the scenes we have; beyond it the lists grow once.
constexpr std::size_t kInitialCapacity = 64;

}  // namespace

CanvasUpdater::CanvasUpdater(World& world) {
    canvases_.reserve(kInitialCapacity);
    layoutGroups_.reserve(kInitialCapacity);
    world.OnPhase(FramePhase::ReadInput, kReadOrder, [this] { UpdateCanvases(); });
    world.OnPhase(FramePhase::Render, kRenderOrder, [this] { UpdateCanvases(); });
}

std::uint64_t CanvasUpdater::Register(Canvas* canvas) {
    canvases_.push_back(canvas);
    return nextSerial_++;
}

void CanvasUpdater::Unregister(Canvas* canvas) { std::erase(canvases_, canvas); }
void CanvasUpdater::Register(LayoutGroup* group) { layoutGroups_.push_back(group); }
void CanvasUpdater::Unregister(LayoutGroup* group) { std::erase(layoutGroups_, group); }

void CanvasUpdater::UpdateCanvases() {
    for (Canvas* canvas : canvases_) canvas->UpdateGeometry();
    // The deepest groups first, so a group that fits its content has its
    // size before its parent's group places it.
    for (LayoutGroup* group : layoutGroups_) group->UpdateDepth();
    std::sort(layoutGroups_.begin(), layoutGroups_.end(),
              [](const LayoutGroup* a, const LayoutGroup* b) { return a->depth() > b->depth(); });
    for (LayoutGroup* group : layoutGroups_) group->SetLayout();
}

std::span<Canvas* const> CanvasUpdater::CanvasesTopmostFirst() {
    SortCanvases();
    return canvases_;
}

void CanvasUpdater::SortCanvases() {
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->enableSerial() > b->enableSerial();
    });
}

}  // namespace kivo
