#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/world.h"

namespace kivo {

class Canvas;
class LayoutGroup;

// Keeps the enabled canvases fitted to the screen and their layouts placed:
// at the start of each frame, before the event system hit-tests them, and
// again before they are drawn.
class CanvasUpdater : public WorldService {
public:
    static constexpr int kReadOrder = -50;     // after input is read, before the event system
    static constexpr int kRenderOrder = -100;  // before anything is drawn

    explicit CanvasUpdater(World& world);

    // Returns the canvas's place in the order of enabling.
    std::uint64_t Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    void Register(LayoutGroup* group);
    void Unregister(LayoutGroup* group);

    void UpdateCanvases();
    // Enabled canvases, topmost first: higher sorting order, then the one enabled later.
    std::span<Canvas* const> CanvasesTopmostFirst();

private:
    void SortCanvases();

    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace kivo
