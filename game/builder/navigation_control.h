#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/device/screen.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/frame/singleton.h"

namespace kivo {

// The builder's controls that navigation mode slides aside and a notch moves, in the order they
// move.
enum class BuilderControl : std::uint8_t {
    zoomSlider,
    // The palette container.
    materialButtons,
    backBtn,
    zoomBtn,
    lightBtn,
    deleteBtn,
    // The holder of the undo and redo buttons, beside the column.
    undoBtns,
    deleteAllBtn,
    ironingBtn,
    exitNavBtn,
};
inline constexpr std::size_t kBuilderControlCount = 10;

// One control's object and its places.
struct ControlPlace {
    Ref<GameObject> object;
    // The local position captured at start.
    Vec3 defaultPos{0.0f};
    // The resting position in use: the default, or moved away from a notch.
    Vec3 restPos{0.0f};
};

// The builder's navigation mode: the zoom slider moves the main camera towards the board and
// one finger drags the board within limits, while the palette and the buttons stand aside and
// bead input is off. Also lays the builder's buttons out away from a screen notch and hides
// them for ironing. On the builder's controller object.
class NavigationControl : public Singleton<NavigationControl> {
public:
    static constexpr float kSlideSeconds = 0.5f;
    // How far the slider hides to the left of its resting place.
    static constexpr float kSliderHiddenOffset = -160.0f;

    // Follows the main camera.
    Ref<Camera> bgCam;
    // Root of the board and the beads; panning moves it.
    Ref<Transform> rootObj;
    // The backdrop quad behind the board.
    Ref<Transform> background;
    Ref<Canvas> canvas;
    Ref<Slider> zoomSlider;
    // Camera local z at slider value 0 and 1.
    float maxZoom = 0.0f;
    float minZoom = -1.0f;
    float curZoom = 0.0f;
    // Height of the backdrop beyond the visible height.
    float bgOffset = 0.4f;

    // The controls navigation mode moves, by BuilderControl; the zoom slider's object is the
    // slider's own.
    std::array<ControlPlace, kBuilderControlCount> controls;
    ControlPlace& Control(BuilderControl which) { return controls[static_cast<std::size_t>(which)]; }
    const ControlPlace& Control(BuilderControl which) const { return controls[static_cast<std::size_t>(which)]; }

    bool navMode = false;
    // Root position and world touch point when the panning finger went down.
    Vec3 panStart{0.0f};
    Vec3 touchStart{0.0f};
    // Panning is suspended while a builder control is pressed.
    bool lockPan = false;
    // Limits of the root's world x and y.
    float minPanX = 0.0f;
    float minPanY = 0.0f;
    float maxPanX = 0.0f;
    float maxPanY = 0.0f;
    // Slider value at the last zoom update.
    float previousNormalizedZoomValue = 0.0f;
    // Slider value from which zooming out started.
    float startZoomForPan = 0.0f;
    // Root position after the last pan or zoom-in.
    Vec3 panEnd{0.0f};
    // The orientation the layout was made for.
    ScreenOrientation curScreenOrientation = ScreenOrientation::LandscapeLeft;
    // The light switch is offered.
    bool isLightButtonUnlocked = false;
    // The finger that pans, -1 for none.
    std::int32_t currentFingerId = -1;

    bool GetNavMode() const { return navMode; }
    void SetPanLock(bool locked) { lockPan = locked; }
    void EnableSlider(bool state);
    void SetLightButtonUnlocked(bool unlocked);

    // Bound to the zoom button.
    void DisplayNavigationUI();
    // Bound to the exit button.
    void HideNavigationUI();
    void HideUI() { SetUIVisible(false); }
    void ShowUI() { SetUIVisible(true); }
    void SetUIVisible(bool visibility);

    // cam: the main camera's local position at builder start.
    void InitZoom(const Vec3& cam);
    // Every change of the slider's value.
    void UpdateZoom();
    // Lays the controls out away from the notch for the current orientation.
    void SetupCustomUI();

protected:
    void Start() override;
    void Update() override;

private:
    // The width of the object's parent rect in canvas units (the canvas's, without one).
    float ParentWidth(const Ref<GameObject>& object) const;
    // Where the control goes with navigation mode on or off.
    Vec3 Destination(BuilderControl which, bool navigating) const;
    void SlideAll();
    // The safe area's insets at the left (x) and the right (y) in canvas units.
    Vec2 Insets() const;
    Vec3 LeftAside(const Ref<GameObject>& object, const Vec3& rest, float shift) const;
    void Pan();
    Vec3 WorldPointUnder(Vec2 screenPosition) const;
    Routine RestoreInputAtEndOfFrame();

    // Navigation mode holds bead input off.
    bool holdsBeadInput_ = false;
};

}  // namespace kivo
