/*
 * Builds the island's selection screen as a registered scene, with small test atlases and a
 * recording controller, and gives tests shortcuts to its parts. The constructor writes the
 * atlases, loads the scene and steps one frame; building the scene fills the protected pointers
 * that tests read. A test then turns plain specs into a shared pack state and attaches it to a new
 * pack object under the island root. Requests to the island controller end in counters and a list
 * of targets, so a test can check how often and for what they were made.
 */
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/islands/content_container.h"
#include "game/islands/content_container_ui_progress.h"
#include "game/islands/island_controller.h"
#include "game/islands/select_pattern_ui_controller.h"
#include "game/islands/selectable_pattern.h"
#include "game/islands/sprite_extraction.h"
#include "tests/game/frame/frame_fixture.h"
#include "tests/game/islands/atlas_fixture.h"

namespace kivo::test {

// Records what the packs and the selection screen ask of the island controller.
class IslandControllerStandIn : public Behaviour, public IslandController {
public:
    int scrollSaves = 0;
    // Kept in call order, so back() is the target of the latest call.
    std::vector<Ref<Transform>> particleTargets;
    int unlockEffectStarts = 0;

    void SaveScrollAmount() override { ++scrollSaves; }
    void AddParticlesToTarget(Transform& target) override { particleTargets.emplace_back(&target); }
    void StartUnlockFX() override { ++unlockEffectStarts; }
};

// One pattern of a pack as the asset or the store gives it.
struct PatternSpec {
    // With all flags left at false the spec is a locked pattern. Tests also fill it by position,
    // as in {true, true, true}, so the order of these fields matters.
    bool unlocked = false;
    bool completed = false;
    bool grayscale = false;
};

// The pattern names of the test packs; each has a sprite in the island's atlas, and on
// "Fluorescent" a glow sprite.
inline const std::array<std::string, 3> kPatternNames{"firkant_01_02_2020_10_00_00", "rund_01_02_2020_10_00_01",
                                                      "hjerte_01_02_2020_10_00_02"};

// The island scene's selection screen built as the island scene lays it out, a stand-in
// island controller and the island's atlas, on the frame fixture's kept objects. The scroll
// view is 400 units wide on content 1200 wide; the pattern buttons sit in one row at the
// x positions given, so a button's parent's parent is the content.
class PacksFixture : public FrameFixture {
protected:
    static constexpr float kViewWidth = 400.0f;
    static constexpr float kContentWidth = 1200.0f;

    explicit PacksFixture(const char* island = "Traffic", std::array<float, 3> buttonX = {-500.0f, 0.0f, 500.0f})
        : buttonX_(buttonX) {
        world_.Service<EventSystem>();
        // The same name picks the atlas written below: "Traffic" gives "TrafficPatterns".
        PublicStaticVars::island = island;
        std::vector<std::string> sprites(kPatternNames.begin(), kPatternNames.end());
        WriteTestAtlas(loader_, content_, std::string(island) + "Patterns", sprites);
        // Renames the list in place, so the plain names must already be written to the island's
        // atlas. The glow atlas is written whichever island is chosen.
        for (std::string& name : sprites) name += "_glow";
        WriteTestAtlas(loader_, content_, "FluorescentBackground", sprites);
        // The callback captures this and uses the members, which is possible here because their
        // initializers, buttonX_ included, have run before the constructor's body.
        world_.scenes().Register("Island", [this](Scene& scene) { BuildScreen(scene); });
        world_.scenes().LoadScene("Island");
        world_.Step();  // the atlas arrives
    }

    // The index is not derived from the specs: a caller that marks pattern 0 as completed passes 0
    // itself if the test depends on it.
    static std::shared_ptr<ContentContainerState> PackState(const std::vector<PatternSpec>& patterns,
                                                           std::int32_t lastCompletedIndex = -1) {
        auto state = std::make_shared<ContentContainerState>();
        state->lastCompletedIndex = lastCompletedIndex;
        // The list in the state is optional; emplace creates it empty, so even a pack without
        // specs has a list.
        auto& list = state->selectablePatternStates.emplace();
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            // Each record is shared, so a test can hold on to one and later compare it by pointer
            // or look at its flags.
            auto pattern = std::make_shared<SelectablePatternState>();
            pattern->unlocked = patterns[i].unlocked;
            pattern->completed = patterns[i].completed;
            pattern->useGreyScaleBuilder = patterns[i].grayscale;
            // Names repeat after the third: pattern 3 would get name 0 again, since 3 % 3 = 0.
            pattern->spritePath = kPatternNames[i % kPatternNames.size()];
            list.push_back(std::move(pattern));
        }
        return state;
    }

    // A pack as the island asset makes it: picture, glow, three beads and its initial state.
    ContentContainer* AddPack(const std::string& name, std::shared_ptr<ContentContainerState> initial) {
        // All parts and the state are assigned before EndConstruction, so the pack is fully wired
        // when construction closes.
        world_.BeginConstruction();
        // The parent is the island root, which is not in the list of objects the screen hides.
        GameObject* object = AddRect(name, &islandRoot_->transform());
        auto* pack = object->AddComponent<ContentContainer>();
        pack->img = object->AddComponent<Image>();
        pack->btn = object->AddComponent<Button>();
        pack->optionalGlowImage = AddRect("Glow", &object->transform())->AddComponent<Image>();
        // One value for each tile, all different, so a test can tell which entry reached which
        // tile.
        pack->glowOpacity = {0.25f, 0.5f, 0.75f};
        auto* beads = AddRect("Beads", &object->transform())->AddComponent<ContentContainerUIProgress>();
        for (int i = 0; i < 3; ++i) {
            beads->beadProgressIndicators.emplace_back(
                AddRect("Bead" + std::to_string(i), &beads->transform())->AddComponent<Image>());
        }
        pack->state = std::move(initial);
        world_.EndConstruction();
        return pack;
    }

    // The index is not checked here; the scene has tiles 0 to 2.
    SelectablePattern& Tile(int i) const { return *screen_->selectablePatterns[static_cast<std::size_t>(i)]; }
    // Reads the object's own flag, so an object can count as shown under a hidden parent.
    bool Shown(const GameObject& object) const { return object.activeSelf(); }
    // An unset reference counts as not shown.
    bool Shown(const Ref<Image>& image) const { return image && image->gameObject().activeSelf(); }
    Transform* SunbeamGroup() const { return screen_->sunBeams->transform().parent(); }
    float ScrollPosition() const { return screen_->scrollRect->horizontalNormalizedPosition(); }
    std::string StoredRecord() { return store_.GetString("game_state_V_1.1", ""); }

    // These pointers are filled by BuildScreen and are not owned by the fixture.
    SelectPatternUIController* screen_ = nullptr;
    IslandControllerStandIn* island_ = nullptr;
    GameObject* islandRoot_ = nullptr;
    GameObject* islandObject_ = nullptr;  // hidden while the screen shows

private:
    // Each object gets a RectTransform in the active scene; a null parent makes it a root, as for
    // the canvas.
    static GameObject* AddRect(const std::string& name, Transform* parent) {
        return World::Current().CreateGameObject(*World::Current().scenes().activeScene(), name,
                                                 std::make_unique<RectTransform>(), parent);
    }
    // The cast is unchecked and relies on the object coming from AddRect.
    static RectTransform& Rect(GameObject* object) { return static_cast<RectTransform&>(object->transform()); }

    void BuildScreen(Scene&) {
        GameObject* canvas = AddRect("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        GameObject* controller = AddRect("IslandController", nullptr);
        island_ = controller->AddComponent<IslandControllerStandIn>();
        controller->AddComponent<SpriteExtraction>();
        controller->AddComponent<UINavigation>();
        islandRoot_ = AddRect("Island", &canvas->transform());
        islandObject_ = AddRect("Clouds", &canvas->transform());

        GameObject* overlay = AddRect("SelectPatternUI", &canvas->transform());
        screen_ = overlay->AddComponent<SelectPatternUIController>();
        GameObject* container = AddRect("Container", &overlay->transform());
        // The closed screen is an inactive container; the controller sits on the overlay above it,
        // which stays active.
        container->SetActive(false);
        screen_->container = container;
        screen_->islandObjectsToDisableWhenShowing = {islandObject_};

        GameObject* view = AddRect("Scroll", &container->transform());
        Rect(view).SetSizeDelta({kViewWidth, 300.0f});
        auto* scroll = view->AddComponent<ScrollRect>();
        // With no vertical movement and no inertia, the scroll position does not drift between
        // frames and tests can compare it closely.
        scroll->vertical = false;
        scroll->inertia = false;
        GameObject* content = AddRect("Content", &view->transform());
        Rect(content).SetSizeDelta({kContentWidth, 300.0f});
        scroll->content = &Rect(content);
        screen_->scrollRect = scroll;

        // Created before the row, which puts the group first among the content's children.
        GameObject* group = AddRect("SunbeamGroup", &content->transform());
        screen_->sunBeams = AddRect("Sunbeams", &group->transform())->AddComponent<Image>();
        // As wide as the content and not shifted, so a tile's x in the row is also its offset from
        // the content's centre.
        GameObject* row = AddRect("Row", &content->transform());
        Rect(row).SetSizeDelta({kContentWidth, 300.0f});
        for (int i = 0; i < 3; ++i) AddPatternButton(row, i);

        GameObject* back = AddRect("BackButton", &container->transform());
        // Anchored to the container's top left corner, so a negative x lies beyond the left edge,
        // where the button's slide begins.
        Rect(back).SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        Rect(back).SetAnchoredPosition({70.0f, -70.0f});
        back->AddComponent<Image>();
        screen_->backButton = back->AddComponent<Button>();

        auto* beads = AddRect("BeadRow", &container->transform())->AddComponent<ContentContainerUIProgress>();
        for (int i = 0; i < 3; ++i) {
            beads->beadProgressIndicators.emplace_back(
                AddRect("Bead" + std::to_string(i), &beads->transform())->AddComponent<Image>());
        }
        screen_->beadProgress = beads;
        GameObject* flash = AddRect("WhiteFlash", &container->transform());
        screen_->whiteFlash = flash->AddComponent<Image>();
        flash->SetActive(false);
        auto* particles = AddRect("PadlockParticles", &container->transform())->AddComponent<ParticleSystem>();
        // Tests wait for isPlaying() to find the start of the unlock, so the particles must not
        // start by themselves.
        particles->playOnAwake = false;
        screen_->unlockPadlockParticles = particles;
    }

    void AddPatternButton(GameObject* row, int i) {
        GameObject* object = AddRect("Pattern" + std::to_string(i), &row->transform());
        Rect(object).SetSizeDelta({200.0f, 200.0f});
        Rect(object).SetAnchoredPosition({buttonX_[static_cast<std::size_t>(i)], 0.0f});
        object->AddComponent<Image>();
        object->AddComponent<Button>();
        auto* pattern = object->AddComponent<SelectablePattern>();
        // The picture has to stay the first child: a test reaches it with GetChild(0).
        pattern->patternImage = AddRect("Picture", &object->transform())->AddComponent<Image>();
        pattern->glowImage = AddRect("Glow", &object->transform())->AddComponent<Image>();
        // The padlock gets a parent of its own. The particles are put under that parent at an
        // unlock, beside the padlock image, so hiding the image does not hide them.
        GameObject* padlockPlace = AddRect("PadlockPlace", &object->transform());
        pattern->lockImage = AddRect("Padlock", &padlockPlace->transform())->AddComponent<Image>();
        pattern->scaleOnClick = AddRect("Press", &object->transform())->AddComponent<Image>();
        // The order of these calls gives each tile its index, on which Tile(i) and the opacity
        // list depend.
        screen_->selectablePatterns.emplace_back(pattern);
    }

    std::array<float, 3> buttonX_;
};

}  // namespace kivo::test
