#include "game/builder/navigation_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "game/builder/extend_listener.h"
#include "game/builder/pearl_interaction.h"
#include "game/frame/input_helper.h"
#include "game/frame/public_static_vars.h"

namespace kivo {
namespace {

constexpr Vec3 kBackBtnNotchShift{20.0f, -20.0f, 0.0f};
constexpr Vec3 kIronBtnNotchShift{20.0f, 20.0f, 0.0f};
// The side of the screen away from the notch.
constexpr float kFarSideShift = 20.0f;

constexpr float kParkedMargin = 20.0f;
constexpr float kBackAside = -115.0f;
constexpr float kButtonsAside = -200.0f;
constexpr float kIronAside = -115.0f;
constexpr float kExitShown = -150.0f;
// The palette goes this far beyond the notch offset, notch or not.
constexpr float kPaletteAsideBeyondNotch = 100.0f;

// Backdrop: its width to height, and the board's pan range as fractions of them.
constexpr float kBackdropAspect = 1.4375f;
constexpr float kPanRangeX = 0.25f;
constexpr float kPanRangeY = 0.33f;
constexpr Vec3 kBackdropOffset{0.02f, -0.04f, 0.025f};

Vec3 LocalPositionOf(const Ref<GameObject>& object) {
    return object ? object->transform().localPosition() : Vec3(0.0f);
}

void SlideTo(TweenManager& tweens, Transform* transform, const Vec3& end) {
    if (transform != nullptr) tweens.LocalMove(*transform, end, NavigationControl::kSlideSeconds).SetEase(Ease::InOutCubic);
}

void SlideTo(TweenManager& tweens, const Ref<GameObject>& object, const Vec3& end) {
    if (object) SlideTo(tweens, &object->transform(), end);
}

}  // namespace

void NavigationControl::Start() {
    if (zoomSlider) {
        zoomSlider->onValueChanged.AddListener([this](float) { UpdateZoom(); });
        zoomSlider->SetEnabled(false);
        zoomSlider->interactable = false;
        defaultZoomSliderPos = zoomSlider->transform().localPosition();
    }
    defaultMatBtnPos = LocalPositionOf(materialButtons);
    defaultBackBtnPos = LocalPositionOf(backBtn);
    defaultZoomBtnPos = LocalPositionOf(zoomBtn);
    defaultLightBtnPos = LocalPositionOf(lightBtn);
    defaultDelBtnPos = LocalPositionOf(deleteBtn);
    defaultDelAllBtnPos = LocalPositionOf(deleteAllBtn);
    defaultIronBtnPos = LocalPositionOf(ironingBtn);
    // One width of the area it is laid out in (the canvas, or its safe area) to the right, and
    // past the right inset: off the screen.
    defaultExitNavBtnPos = LocalPositionOf(exitNavBtn) + Vec3(ParentWidth(exitNavBtn) + Insets().y, 0.0f, 0.0f);

    // Every resting place starts at its default, so that a notched screen held in an
    // orientation the notch layout does not cover keeps the scene's layout.
    zoomSliderPos = defaultZoomSliderPos;
    matBtnPos = defaultMatBtnPos;
    backBtnPos = defaultBackBtnPos;
    zoomBtnPos = defaultZoomBtnPos;
    lightBtnPos = defaultLightBtnPos;
    delBtnPos = defaultDelBtnPos;
    delAllBtnPos = defaultDelAllBtnPos;
    ironBtnPos = defaultIronBtnPos;
    exitNavBtnPos = defaultExitNavBtnPos;
    if (PublicStaticVars::hasNotch) {
        backBtnPos = defaultBackBtnPos + kBackBtnNotchShift;
        ironBtnPos = defaultIronBtnPos + kIronBtnNotchShift;
        SetupCustomUI();
    }

    if (exitNavBtn) exitNavBtn->transform().SetLocalPosition(exitNavBtnPos);
    if (zoomSlider) zoomSlider->transform().SetLocalPosition(SliderHidden());
}

Vec3 NavigationControl::SliderHidden() const {
    const Ref<GameObject> slider = zoomSlider ? Ref<GameObject>(&zoomSlider->gameObject()) : Ref<GameObject>();
    return zoomSliderPos + LeftAside(slider, zoomSliderPos, kSliderHiddenOffset);
}

float NavigationControl::ParentWidth(const Ref<GameObject>& object) const {
    const RectTransform* parent = object ? AsRectTransform(object->transform().parent()) : nullptr;
    if (parent != nullptr) return parent->rect().width;
    return static_cast<float>(Screen::width()) / (canvas ? canvas->scaleFactor() : 1.0f);
}

Vec2 NavigationControl::Insets() const {
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const PixelRect safe = Screen::safeArea();
    return Vec2(safe.x, static_cast<float>(Screen::width()) - safe.x - safe.width) / scale;
}

// Slid aside to the left by at least shift, and far enough to leave the screen whole, past a
// notch's inset and the notch layout's shifts.
Vec3 NavigationControl::LeftAside(const Ref<GameObject>& object, const Vec3& rest, float shift) const {
    const RectTransform* rect = object ? AsRectTransform(&object->transform()) : nullptr;
    const RectTransform* parent = rect != nullptr ? AsRectTransform(rect->parent()) : nullptr;
    if (parent == nullptr) return Vec3(shift, 0.0f, 0.0f);
    // The margin takes in what reaches past a control's rect, as the slider's round handle does.
    const float screenLeft = parent->rect().x - Insets().x - kParkedMargin;
    const float right = rest.x + rect->rect().x + rect->rect().width;
    return Vec3(std::min(shift, screenLeft - right), 0.0f, 0.0f);
}

void NavigationControl::SetupCustomUI() {
    const ScreenOrientation orientation = Screen::orientation();
    const float n = PublicStaticVars::builderNotchOffset;
    if (orientation == ScreenOrientation::LandscapeLeft) {
        zoomSliderPos = defaultZoomSliderPos + Vec3(n, 0.0f, 0.0f);
        matBtnPos = defaultMatBtnPos;
        // The column moves sideways only: raised, the zoom button would cover the back button,
        // which the notch layout moves down.
        const Vec3 column(n, 0.0f, 0.0f);
        zoomBtnPos = defaultZoomBtnPos + column;
        lightBtnPos = defaultLightBtnPos + column;
        delBtnPos = defaultDelBtnPos + column;
        delAllBtnPos = defaultDelAllBtnPos + column;
    } else if (orientation == ScreenOrientation::LandscapeRight) {
        zoomSliderPos = defaultZoomSliderPos + Vec3(kFarSideShift, 0.0f, 0.0f);
        matBtnPos = defaultMatBtnPos + Vec3(-n, 0.0f, 0.0f);
        const Vec3 column(kFarSideShift, 0.0f, 0.0f);
        zoomBtnPos = defaultZoomBtnPos + column;
        lightBtnPos = defaultLightBtnPos + column;
        delBtnPos = defaultDelBtnPos + column;
        delAllBtnPos = defaultDelAllBtnPos + column;
    }
    if (navMode) {
        navMode = false;
        DisplayNavigationUI();
    } else {
        // Navigation mode is off, so bead input stays as it is: a refresh while the board is
        // still landing or being ironed must not switch it on.
        HideNavigationUI();
    }
    curScreenOrientation = orientation;
}

void NavigationControl::EnableSlider(bool state) {
    if (zoomSlider) zoomSlider->SetEnabled(state);
}

void NavigationControl::SetLightButtonUnlocked(bool unlocked) {
    isLightButtonUnlocked = unlocked;
    SetActiveIfAlive(lightBtn, unlocked);
}

void NavigationControl::SetUIVisible(bool visibility) {
    SetActiveIfAlive(materialButtons, visibility);
    SetActiveIfAlive(deleteAllBtn, visibility);
    SetActiveIfAlive(deleteBtn, visibility);
    SetActiveIfAlive(undoBtns, visibility);
    SetActiveIfAlive(backBtn, visibility);
    SetActiveIfAlive(zoomBtn, visibility);
    SetActiveIfAlive(lightBtn, visibility && isLightButtonUnlocked);
}

void NavigationControl::DisplayNavigationUI() {
    if (navMode || !zoomSlider || !zoomSlider->enabled()) return;
    zoomSlider->interactable = true;
    navMode = true;
    if (ExtendListener* listener = ExtendListener::Instance()) listener->Close();

    TweenManager& tweens = gameObject().world().Service<TweenManager>();
    SlideTo(tweens, &zoomSlider->transform(), zoomSliderPos);
    SlideTo(tweens, materialButtons,
            matBtnPos +
                Vec3(PublicStaticVars::builderNotchOffset + kPaletteAsideBeyondNotch + Insets().y, 0.0f, 0.0f));
    SlideTo(tweens, backBtn, backBtnPos + LeftAside(backBtn, backBtnPos, kBackAside));
    SlideTo(tweens, zoomBtn, zoomBtnPos + LeftAside(zoomBtn, zoomBtnPos, kButtonsAside));
    SlideTo(tweens, lightBtn, lightBtnPos + LeftAside(lightBtn, lightBtnPos, kButtonsAside));
    SlideTo(tweens, deleteBtn, delBtnPos + LeftAside(deleteBtn, delBtnPos, kButtonsAside));
    SlideTo(tweens, deleteAllBtn, delAllBtnPos + LeftAside(deleteAllBtn, delAllBtnPos, kButtonsAside));
    SlideTo(tweens, ironingBtn, ironBtnPos + LeftAside(ironingBtn, ironBtnPos, kIronAside));
    // Parked beyond the right inset, it comes in to its place inside the safe area.
    SlideTo(tweens, exitNavBtn, exitNavBtnPos + Vec3(kExitShown - Insets().y, 0.0f, 0.0f));

    if (PearlInteraction* beads = PearlInteraction::Instance(); beads != nullptr && !holdsBeadInput_) {
        beads->inputGate.Take(InputOffReason::navigation);
        holdsBeadInput_ = true;
    }
}

void NavigationControl::HideNavigationUI() {
    const bool wasNavigating = navMode;
    navMode = false;
    if (zoomSlider) zoomSlider->interactable = false;

    TweenManager& tweens = gameObject().world().Service<TweenManager>();
    if (zoomSlider) SlideTo(tweens, &zoomSlider->transform(), SliderHidden());
    SlideTo(tweens, materialButtons, matBtnPos);
    SlideTo(tweens, backBtn, backBtnPos);
    SlideTo(tweens, zoomBtn, zoomBtnPos);
    SlideTo(tweens, lightBtn, lightBtnPos);
    SlideTo(tweens, deleteBtn, delBtnPos);
    SlideTo(tweens, deleteAllBtn, delAllBtnPos);
    SlideTo(tweens, ironingBtn, ironBtnPos);
    SlideTo(tweens, exitNavBtn, exitNavBtnPos);

    // Only the end of navigation mode gives its hold back, at the end of the frame that left.
    if (wasNavigating) StartCoroutine(RestoreInputAtEndOfFrame());
}

Routine NavigationControl::RestoreInputAtEndOfFrame() {
    co_await EndOfFrame();
    // Navigation mode entered again within the frame keeps bead input off.
    if (navMode || !holdsBeadInput_) co_return;
    holdsBeadInput_ = false;
    if (PearlInteraction* beads = PearlInteraction::Instance()) beads->inputGate.GiveBack(InputOffReason::navigation);
}

void NavigationControl::InitZoom(const Vec3& cam) {
    maxZoom = cam.z;
    curZoom = cam.z;
    if (bgCam) bgCam->transform().SetPosition(cam);
    if (background && rootObj) {
        background->SetParent(rootObj.Get(), true);
        background->SetLocalPosition(Vec3(cam.x, cam.y, 0.0f) + kBackdropOffset);
    }
    const Camera* mainCamera = Camera::main();
    const float fieldOfView = mainCamera != nullptr ? mainCamera->fieldOfView : 60.0f;
    // The camera looks from negative z: this is the visible height at the board plus bgOffset.
    const float c = bgOffset - 2.0f * std::tan(glm::radians(fieldOfView) * 0.5f) * cam.z;
    const float d = kBackdropAspect * c;
    if (background) background->SetLocalScale(Vec3(2.0f * d, 2.0f * c, 1.0f));
    const Vec3 r = rootObj ? rootObj->position() : Vec3(0.0f);
    minPanX = r.x - kPanRangeX * d;
    maxPanX = r.x + kPanRangeX * d;
    minPanY = r.y - kPanRangeY * c;
    maxPanY = r.y + kPanRangeY * c;
}

void NavigationControl::UpdateZoom() {
    if (!zoomSlider) return;
    const float v = zoomSlider->value();
    curZoom = maxZoom + (minZoom - maxZoom) * std::clamp(v, 0.0f, 1.0f);
    if (rootObj) {
        if (v < previousNormalizedZoomValue) {
            // Zooming out slides the board back to its unpanned place, reached at 0.
            const float t = startZoomForPan > 0.0f ? std::clamp(1.0f - v / startZoomForPan, 0.0f, 1.0f) : 1.0f;
            rootObj->SetPosition(panEnd + t * (Vec3(0.0f) - panEnd));
        } else {
            startZoomForPan = v;
            panEnd = rootObj->position();
        }
    }
    if (Camera* mainCamera = Camera::main()) {
        Transform& camera = mainCamera->transform();
        const Vec3 local = camera.localPosition();
        camera.SetLocalPosition(Vec3(local.x, local.y, curZoom));
        if (bgCam) bgCam->transform().SetLocalPosition(camera.localPosition());
    }
    previousNormalizedZoomValue = v;
}

void NavigationControl::Update() {
    if (PublicStaticVars::hasNotch && Screen::orientation() != curScreenOrientation) SetupCustomUI();
    Pan();
}

Vec3 NavigationControl::WorldPointUnder(Vec2 screenPosition) const {
    const Camera* mainCamera = Camera::main();
    if (mainCamera == nullptr) return Vec3(0.0f);
    const float depth = -mainCamera->transform().localPosition().z;
    return mainCamera->ScreenToWorldPoint(Vec3(screenPosition, depth));
}

void NavigationControl::Pan() {
    const bool panning = navMode && !lockPan && rootObj;
    for (const Touch& touch : InputHelper::GetTouches()) {
        if (currentFingerId != -1 && touch.fingerId != currentFingerId) continue;
        switch (touch.phase) {
        case TouchPhase::Began:
            if (!panning) break;
            panStart = rootObj->position();
            touchStart = WorldPointUnder(touch.position);
            currentFingerId = touch.fingerId;
            break;
        case TouchPhase::Moved: {
            if (!panning || currentFingerId == -1) break;
            const Vec3 w = WorldPointUnder(touch.position);
            const Vec3 moved = panStart + w - touchStart;
            const Vec3 position(std::clamp(moved.x, minPanX, maxPanX), std::clamp(moved.y, minPanY, maxPanY),
                                moved.z);
            rootObj->SetPosition(position);
            panEnd = position;
            // Zooming out from here slides back from here: measured from the old zoom-in, the
            // board would jump towards the origin at the first step.
            if (zoomSlider) startZoomForPan = zoomSlider->value();
            break;
        }
        // Seen even while panning is locked or off, so that a finger lifted meanwhile does not
        // stay the panning finger; a canceled touch ends its pan as a lifted one does.
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            currentFingerId = -1;
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
}

}  // namespace kivo
