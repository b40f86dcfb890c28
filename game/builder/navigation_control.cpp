#include "game/builder/navigation_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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

// Where a control goes, from its resting place.
enum class Place {
    rest,
    // Slid left by at least the row's shift, and off the screen whole.
    leftAside,
    // Slid right beyond the notch offset, notch or not.
    paletteAside,
    // Brought in from its parking place beyond the right inset to inside the safe area.
    exitShown,
};

// How the layout refresh for a notch moves a control.
enum class NotchLayout {
    keep,
    // Beside the notch in landscape left, a little off the far side in landscape right.
    column,
    // Away from the notch in landscape right only.
    palette,
};

struct ControlMoves {
    Place navigating;
    Place notNavigating;
    // How far a left aside goes at least.
    float leftShift;
    NotchLayout layout;
    // Moved once at start on a notched screen; the layout refresh keeps it.
    Vec3 notchShift;
};

// By BuilderControl.
constexpr std::array<ControlMoves, kBuilderControlCount> kMoves{{
    /* zoomSlider */ {Place::rest, Place::leftAside, NavigationControl::kSliderHiddenOffset, NotchLayout::column,
                      Vec3(0.0f)},
    /* materialButtons */ {Place::paletteAside, Place::rest, 0.0f, NotchLayout::palette, Vec3(0.0f)},
    /* backBtn */ {Place::leftAside, Place::rest, kBackAside, NotchLayout::keep, kBackBtnNotchShift},
    /* zoomBtn */ {Place::leftAside, Place::rest, kButtonsAside, NotchLayout::column, Vec3(0.0f)},
    /* lightBtn */ {Place::leftAside, Place::rest, kButtonsAside, NotchLayout::column, Vec3(0.0f)},
    /* deleteBtn */ {Place::leftAside, Place::rest, kButtonsAside, NotchLayout::column, Vec3(0.0f)},
    /* undoBtns */ {Place::leftAside, Place::rest, kButtonsAside, NotchLayout::column, Vec3(0.0f)},
    /* deleteAllBtn */ {Place::leftAside, Place::rest, kButtonsAside, NotchLayout::column, Vec3(0.0f)},
    /* ironingBtn */ {Place::leftAside, Place::rest, kIronAside, NotchLayout::keep, kIronBtnNotchShift},
    /* exitNavBtn */ {Place::exitShown, Place::rest, 0.0f, NotchLayout::keep, Vec3(0.0f)},
}};

BuilderControl ControlAt(std::size_t index) { return static_cast<BuilderControl>(index); }

Vec3 LocalPositionOf(const Ref<GameObject>& object) {
    return object ? object->transform().localPosition() : Vec3(0.0f);
}

void SlideTo(TweenManager& tweens, const Ref<GameObject>& object, const Vec3& end) {
    if (object) {
        tweens.LocalMove(object->transform(), end, NavigationControl::kSlideSeconds).SetEase(Ease::InOutCubic);
    }
}

}  // namespace

void NavigationControl::Start() {
    if (zoomSlider) {
        zoomSlider->onValueChanged.AddListener([this](float) { UpdateZoom(); });
        zoomSlider->SetEnabled(false);
        zoomSlider->interactable = false;
        Control(BuilderControl::zoomSlider).object = &zoomSlider->gameObject();
    }
    // Every resting place starts at its default, so that a notched screen held in an
    // orientation the notch layout does not cover keeps the scene's layout.
    for (ControlPlace& place : controls) {
        place.defaultPos = LocalPositionOf(place.object);
        place.restPos = place.defaultPos;
    }
    // One width of the area it is laid out in (the canvas, or its safe area) to the right, and
    // past the right inset: off the screen.
    ControlPlace& exit = Control(BuilderControl::exitNavBtn);
    exit.defaultPos += Vec3(ParentWidth(exit.object) + Insets().y, 0.0f, 0.0f);
    exit.restPos = exit.defaultPos;

    if (PublicStaticVars::hasNotch) {
        for (std::size_t i = 0; i < kBuilderControlCount; ++i) controls[i].restPos += kMoves[i].notchShift;
        SetupCustomUI();
    }

    if (exit.object) exit.object->transform().SetLocalPosition(exit.restPos);
    if (zoomSlider) zoomSlider->transform().SetLocalPosition(Destination(BuilderControl::zoomSlider, false));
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


Vec3 NavigationControl::Destination(BuilderControl which, bool navigating) const {
    const ControlMoves& moves = kMoves[static_cast<std::size_t>(which)];
    const ControlPlace& place = Control(which);
    switch (navigating ? moves.navigating : moves.notNavigating) {
    case Place::rest:
        break;
    case Place::leftAside:
        return place.restPos + LeftAside(place.object, place.restPos, moves.leftShift);
    case Place::paletteAside:
        return place.restPos +
               Vec3(PublicStaticVars::builderNotchOffset + kPaletteAsideBeyondNotch + Insets().y, 0.0f, 0.0f);
    case Place::exitShown:
        return place.restPos + Vec3(kExitShown - Insets().y, 0.0f, 0.0f);
    }
    return place.restPos;
}

void NavigationControl::SlideAll() {
    TweenManager& tweens = gameObject().world().Service<TweenManager>();
    for (std::size_t i = 0; i < kBuilderControlCount; ++i) {
        SlideTo(tweens, controls[i].object, Destination(ControlAt(i), navMode));
    }
}

void NavigationControl::SetupCustomUI() {
    const ScreenOrientation orientation = Screen::orientation();
    const bool left = orientation == ScreenOrientation::LandscapeLeft;
    if (left || orientation == ScreenOrientation::LandscapeRight) {
        const float n = PublicStaticVars::builderNotchOffset;
        // The column moves sideways only: raised, the zoom button would cover the back button,
        // which the notch layout moves down.
        const Vec3 column(left ? n : kFarSideShift, 0.0f, 0.0f);
        const Vec3 palette(left ? 0.0f : -n, 0.0f, 0.0f);
        for (std::size_t i = 0; i < kBuilderControlCount; ++i) {
            ControlPlace& place = controls[i];
            if (kMoves[i].layout == NotchLayout::column) place.restPos = place.defaultPos + column;
            if (kMoves[i].layout == NotchLayout::palette) place.restPos = place.defaultPos + palette;
        }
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
    SetActiveIfAlive(Control(BuilderControl::lightBtn).object, unlocked);
}

void NavigationControl::SetUIVisible(bool visibility) {
    SetActiveIfAlive(Control(BuilderControl::materialButtons).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::deleteAllBtn).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::deleteBtn).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::undoBtns).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::backBtn).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::zoomBtn).object, visibility);
    SetActiveIfAlive(Control(BuilderControl::lightBtn).object, visibility && isLightButtonUnlocked);
}

void NavigationControl::DisplayNavigationUI() {
    if (navMode || !zoomSlider || !zoomSlider->enabled()) return;
    zoomSlider->interactable = true;
    navMode = true;
    if (ExtendListener* listener = ExtendListener::Instance()) listener->Close();
    SlideAll();

    if (PearlInteraction* beads = PearlInteraction::Instance(); beads != nullptr && !holdsBeadInput_) {
        beads->inputGate.Take(InputOffReason::navigation);
        holdsBeadInput_ = true;
    }
}

void NavigationControl::HideNavigationUI() {
    const bool wasNavigating = navMode;
    navMode = false;
    if (zoomSlider) zoomSlider->interactable = false;
    SlideAll();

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
