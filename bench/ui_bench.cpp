/*
 * Measures a crowded menu screen: an idle frame, a frame with three fingers at work, and a single
 * query for everything under a point. UiScene builds the canvas, the panels and the scrolled list,
 * and its listeners count clicks so that the results can show the taps arrived. The two frame
 * benchmarks pass a function to MeasureFrames, which calls it with a running index, first to warm
 * up and then timed.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/world.h"
#include "engine/device/screen.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace kivo {
namespace {

constexpr int kRows = 800;   // each a button with an icon and a badge: 2,400 images
constexpr int kPanels = 30;  // each a group of 20 buttons and a slider with its handle: 690 images
constexpr int kPanelButtons = 20;
constexpr Vec2 kSliderOffset{0, -100};
// The list spans x from 150 to 450, while the panels reach no farther right than 130, so touches
// on one never land on the other.
constexpr Vec2 kListCenter{300, 0};

// The canvas is 1024 x 768 units on a 2048 x 1536 screen, overlapping panels on the left.
Vec2 PanelCenter(int panel) {
    // Ten panels to a row, each far larger than its step, so they pile up: panel 29 is centred at
    // (-70, -90).
    return {-250.0f + 20.0f * static_cast<float>(panel % 10), -150.0f + 30.0f * static_cast<float>(panel / 10)};
}
// Buttons are 30 wide but 18 apart, so neighbours overlap by 12, yet each centre stays clear of
// the next button, whose edge is 3 away.
Vec2 ButtonOffset(int button) { return {-180.0f + 18.0f * static_cast<float>(button), 50.0f}; }
// The canvas origin is the middle of the screen and a unit is two pixels: (-160, -40) becomes
// (704, 688).
Vec2 ToScreen(Vec2 canvasPoint) { return Vec2(1024, 768) + canvasPoint * 2.0f; }

RectTransform& MakeRect(World& world, Transform& parent, Vec2 center, Vec2 size) {
    GameObject* object =
        world.CreateGameObject(*world.scenes().activeScene(), "ui", std::make_unique<RectTransform>(), &parent);
    // The cast holds because the object was created with a RectTransform just above.
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return rect;
}

Image& MakeImage(World& world, Transform& parent, Vec2 center, Vec2 size) {
    return *MakeRect(world, parent, center, size).gameObject().AddComponent<Image>();
}

// A menu-like screen: a scrolled list of 800 laid-out rows beside a pile of
// button panels with sliders, about 3,100 images in all.
class UiScene {
public:
    UiScene() {
        Screen::SetSize(2048, 1536);
        world.scenes().Register("Menu", [](Scene&) {});
        // MakeRect and the canvas below dereference the active scene, so one must be loaded before
        // anything is made.
        world.scenes().LoadScene("Menu");
        GameObject* root =
            world.CreateGameObject(*world.scenes().activeScene(), "Canvas", std::make_unique<RectTransform>(), nullptr);
        canvas = root->AddComponent<Canvas>();
        canvas->UpdateGeometry();
        Transform& top = root->transform();

        for (int p = 0; p < kPanels; ++p) {
            Image& panel = MakeImage(world, top, PanelCenter(p), {400, 300});
            panel.gameObject().AddComponent<CanvasGroup>();
            for (int b = 0; b < kPanelButtons; ++b) {
                Image& image = MakeImage(world, panel.transform(), ButtonOffset(b), {30, 30});
                // The listener keeps a pointer to this scene, which must therefore stay where it
                // was built.
                image.gameObject().AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            }
            Image& track = MakeImage(world, panel.transform(), kSliderOffset, {300, 20});
            auto* slider = track.gameObject().AddComponent<Slider>();
            slider->handleRect = MakeImage(world, track.transform(), {0, 0}, {20, 20}).rectTransform();
            slider->onValueChanged.AddListener([this](float v) { lastValue = v; });
        }

        Image& view = MakeImage(world, top, kListCenter, {300, 700});
        view.gameObject().AddComponent<RectMask>();
        scroll = view.gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform& content = MakeRect(world, view.transform(), {0, 0}, {300, 0});
        // Anchored along the view's top edge with its pivot at the top, the content hangs from
        // there and grows downwards as rows are added.
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetSizeDelta({0, 0});
        auto* layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
        // The content's height comes from its rows: 800 of 60 units with 799 gaps of 4 make
        // 51,196, against a view 700 high, so there is plenty to scroll.
        layout->fitContentSize = true;
        layout->spacing = 4;
        scroll->content = &content;
        for (int r = 0; r < kRows; ++r) {
            Image& row = MakeImage(world, content, {0, 0}, {280, 60});
            row.gameObject().AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            // The icon is left out of hit tests, while the badge on the right still takes part in
            // them.
            MakeImage(world, row.transform(), {-100, 0}, {50, 50}).raycastTarget = false;
            MakeImage(world, row.transform(), {100, 0}, {30, 30});
        }
        world.StepFrames(3);
    }

    // Must be declared before input, whose initialiser asks the world for its service.
    World world;
    InputSystem& input = world.Service<InputSystem>();
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    int clicks = 0;
    float lastValue = 0.0f;
};

template <class Frame>
void MeasureFrames(benchmark::State& state, UiScene& scene, Frame frame) {
    for (int i = 0; i < 60; ++i) frame(i);  // every list reaches its working size
    const std::size_t before = bench::AllocationCount();
    const int clicksBefore = scene.clicks;
    // The index starts again at 0. As 60 is even, the warm-up ends on a finger lifting and the
    // timed frames begin with it going down, so the taps stay paired.
    int i = 0;
    for (auto _ : state) frame(i++);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
    state.counters["clicks_per_frame"] = static_cast<double>(scene.clicks - clicksBefore) / frames;
}

// Canvases fitted, 800 rows laid out, 1,430 selectables and a scroll view updated.
void BM_UiFrameIdle(benchmark::State& state) {
    UiScene scene;
    MeasureFrames(state, scene, [&](int) { scene.world.Step(); });
}
BENCHMARK(BM_UiFrameIdle)->Unit(benchmark::kMicrosecond);

// One finger drags the list up and down without end while another taps
// buttons and a third drags a slider: hit tests, presses, clicks and drags every frame.
void BM_UiFrameWithThreeFingers(benchmark::State& state) {
    UiScene scene;
    const Vec2 list = ToScreen(kListCenter);
    // The target is button 5 of the panel made last, at (704, 688) on the screen.
    const Vec2 button = ToScreen(PanelCenter(kPanels - 1) + ButtonOffset(5));
    const Vec2 slider = ToScreen(PanelCenter(kPanels - 1) + kSliderOffset);
    // Fingers 0 and 2 go down once and are never lifted, so their drags last through the warm-up
    // and all timed frames.
    scene.input.InjectTouchDown(0, list);
    scene.input.InjectTouchDown(2, slider);
    MeasureFrames(state, scene, [&](int i) {
        // A triangle wave over 40 frames: 0 up to 20, then back down to 1. Frame 19 gives 19,
        // frame 20 gives 20 and frame 39 gives 1, so the finger never jumps.
        const float sway = static_cast<float>((i % 40) < 20 ? i % 20 : 20 - i % 20);
        scene.input.InjectTouchMove(0, list + Vec2(0, sway * 30.0f));
        // Down on even frames and up on odd ones makes one tap every two frames, so about 0.5
        // clicks per frame are expected.
        if (i % 2 == 0) {
            scene.input.InjectTouchDown(1, button);
        } else {
            scene.input.InjectTouchUp(1, button);
        }
        // Swings 100 pixels, or 50 units, to either side of the middle of a track 300 units wide,
        // so the finger stays on it.
        scene.input.InjectTouchMove(2, slider + Vec2(sway * 10.0f - 100.0f, 0));
        scene.world.Step();
    });
}
BENCHMARK(BM_UiFrameWithThreeFingers)->Unit(benchmark::kMicrosecond);

// One query of everything under a point, over all 3,100 images.
void BM_RaycastAll(benchmark::State& state) {
    UiScene scene;
    std::vector<RaycastResult> results;
    EventSystem& events = scene.world.Service<EventSystem>();
    const Vec2 point = ToScreen(PanelCenter(kPanels - 1) + ButtonOffset(5));
    // A first query outside the count lets the result list grow to the size that the same point
    // needs every time after.
    events.RaycastAll(point, results);
    const std::size_t before = bench::AllocationCount();
    for (auto _ : state) {
        events.RaycastAll(point, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
    state.counters["allocs_per_query"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kivo

BENCHMARK_MAIN();
