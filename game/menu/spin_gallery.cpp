/*
 * Turns touches into torque on physics bodies, and taps into navigation or a selection. Each frame
 * Update follows a change of screen orientation, handles touches unless inputLock is set, then
 * limits the island ring and updates the swipe sound. A successful tap sets inputLock, and here
 * only ToggleInputLock clears it. The button panel moves through StartSlide, which keeps one
 * coroutine and one tween at a time; its open and closed places must be worked out before it
 * slides.
 */
#include "game/menu/spin_gallery.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/interpolation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/audio/audio_manager.h"
#include "game/builder/extend_listener.h"
#include "game/frame/input_helper.h"
#include "game/frame/public_static_vars.h"
#include "game/menu/pearl_selection.h"
#include "game/progress/game_state_manager.h"
#include "game/scene_flow/ui_navigation.h"

namespace kivo {

void SpinGallery::Start() {
    uiNav = gameObject().GetComponent<UINavigation>();
    pearlSelection = gameObject().GetComponent<PearlSelection>();
    if (galleryRainbow) {
        galleryRainbow->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        galleryRainbow->maxAngularVelocity = kRainbowMaxAngularVelocity;
    }
    if (gallerySphere) gallerySphere->maxAngularVelocity = kSphereMaxAngularVelocity;
    if (islandsRotator) islandsRotator->maxAngularVelocity = kIslandsMaxAngularVelocity;

    if (inputContainer) {
        // Saved before the panel is moved to its closed place below, since later layouts are
        // computed from this position.
        defaultInputContainer = inputContainer->transform().position();
        if (PublicStaticVars::hasNotch) {
            SetupCustomInputContainer();
        } else {
            inputContainerOpen = defaultInputContainer;
            inputContainerClosed = inputContainerOpen - Vec3(SlideDistance(), 0.0f, 0.0f);
        }
        inputContainer->transform().SetPosition(inputContainerClosed);
    }
    SetActiveIfAlive(toggleLightBtn, GameStateManager::HaveCompletedPatternsOnFluorescentIsland());
}

// Runs at start and again whenever the orientation changes. Both places are derived from the saved
// layout position, not the current one, so repeated turns of the device do not add up their
// shifts.
void SpinGallery::SetupCustomInputContainer() {
    const Vec3& d = defaultInputContainer;
    const ScreenOrientation orientation = Screen::orientation();
    if (orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight) {
        // Turned left, the notch is on the panel's side of the screen. The panel stays at its
        // height: the panel lies in the safe area already, and raised it would leave the screen.
        const float notchShift = orientation == ScreenOrientation::LandscapeLeft ? PublicStaticVars::notchOffset : 0.0f;
        inputContainerOpen = d + Vec3(notchShift, 0.0f, 0.0f);
        inputContainerClosed = d - Vec3(SlideDistance(), 0.0f, 0.0f);
    }
    // A panel that is in slides on to its new open place.
    if (inputContainerState) StartSlide(true);
    // Recorded for orientations other than the two landscape ones too, or Update would call this
    // again every frame.
    curScreenOrientation = orientation;
}

// Slid out, the panel leaves the screen, past the safe area's inset as well.
float SpinGallery::SlideDistance() const { return kInputContainerSlide * ScaleFactor() + Screen::safeArea().x; }

void SpinGallery::Update() {
    if (PublicStaticVars::hasNotch && Screen::orientation() != curScreenOrientation) SetupCustomInputContainer();
    if (inputLock) {
        // A finger already down when the lock lifts has no start of its own to measure from.
        touchTracked_ = false;
    } else {
        HandleTouches();
    }
    // These two run under the lock as well, because the bodies keep turning on their own momentum.
    LimitIslandRotation();
    UpdateSwipeSound();
}

void SpinGallery::HandleTouches() {
    for (const Touch& touch : InputHelper::GetTouches()) {
        // Without a Began seen here, dragStartPos and oldTouch would still hold the values of an
        // earlier touch.
        if (touch.phase != TouchPhase::Began && !touchTracked_) continue;
        switch (touch.phase) {
            case TouchPhase::Began:
                TouchBegan(touch.position);
                break;
            case TouchPhase::Moved:
                TouchMoved(touch.position);
                break;
            case TouchPhase::Stationary:
                // A finger that pauses in mid-drag does not brake: isDragging stays set until the
                // next touch begins.
                if (!isDragging) Brake();
                break;
            case TouchPhase::Ended:
                touchTracked_ = false;
                if (!isDragging) SelectItem(touch.position);
                break;
            case TouchPhase::Canceled:
                touchTracked_ = false;
                break;
        }
        // A tap may lock input (a navigation or a selection): later touches wait for the unlock.
        if (inputLock) return;
    }
}

void SpinGallery::TouchBegan(const Vec2& position) {
    touchTracked_ = true;
    isDragging = false;
    dragStartPos = position;
    oldTouch = position;
    // Decided once per touch, so a drag that wanders off the islands' area keeps turning the same
    // ring.
    rotateIslands = Cast(position, islandsColliderMask);
}

void SpinGallery::TouchMoved(const Vec2& position) {
    const float scale = ScaleFactor();
    const Vec2 fromStart = position - dragStartPos;
    // Separates taps from drags only; the torque below applies from the first movement. At scale
    // factor 1 a move of (10, 10) gives 200 and is still a tap, while (10, 11) gives 221 and is a
    // drag.
    if (!isDragging && glm::dot(fromStart, fromStart) > kDragThreshold * scale) isDragging = true;

    const Vec2 delta = position - oldTouch;
    const float dt = Time::deltaTime();
    // Dividing by the scale factor makes a swipe count the same on denser screens. At scale factor
    // 1, 30 pixels in a frame of 1/60 s give 0.5, which a gain of 15 turns into a torque of 7.5.
    h = delta.x * dt / scale;
    v = delta.y * dt / scale;
    const Vec3 up = transform().up();
    if (galleryMode) {
        h *= sphereSpeed;
        v *= sphereSpeed;
        if (gallerySphere) {
            gallerySphere->AddTorque(up * -h);
            gallerySphere->AddTorque(transform().right() * v);
        }
    } else {
        h *= rainbowSpeed;
        if (!rotateIslands) {
            // With allowIslandRotation off, a drag begun on the islands turns nothing; it does not
            // fall back to the rainbow ring.
            if (galleryRainbow) galleryRainbow->AddTorque(up * h);
        } else if (allowIslandRotation && islandsRotator) {
            islandsRotator->AddTorque(up * h);
        }
    }
    oldTouch = position;
}

void SpinGallery::Brake() {
    // At 60 frames per second this takes off 0.2 radians per second each frame, so a ring at its
    // cap of 2.5 stops in 13 frames.
    const float step = kBrakeRate * Time::deltaTime();
    auto brake = [step](const Ref<Rigidbody>& body) {
        if (body) body->angularVelocity = MoveTowards(body->angularVelocity, Vec3(0.0f), step);
    };
    if (galleryMode) {
        brake(gallerySphere);
    } else {
        brake(galleryRainbow);
        brake(islandsRotator);
    }
}

void SpinGallery::LimitIslandRotation() {
    if (!islandsRotator) return;
    // For a turn about the y axis alone this component is the sine of half the angle, so the
    // limits lie at about 25° one way and 60° the other.
    const float y = islandsRotator->rotation().y;
    if (y > kIslandsUpperLimit) {
        // Drops the momentum first, so that the torque back does not have to overcome it.
        islandsRotator->angularVelocity = Vec3(0.0f);
        islandsRotator->AddTorque(transform().up() * -kIslandsSpringTorque);
    } else if (y < kIslandsLowerLimit) {
        islandsRotator->angularVelocity = Vec3(0.0f);
        islandsRotator->AddTorque(transform().up() * kIslandsSpringTorque);
    }
}

void SpinGallery::UpdateSwipeSound() {
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !galleryRainbow) return;
    // A hidden ring keeps its speed without turning: it must not swoosh through the gallery view.
    const float speed = galleryRainbow->isActiveAndEnabled() ? std::abs(galleryRainbow->angularVelocity.y) : 0.0f;
    if (speed > kSwipeSoundThreshold) {
        audio->SFXStartSwipeRainbow();
        // Passes the angular speed in radians per second, not a share from 0 to 1.
        audio->SetSwipeRainbowVolume(speed);
    } else {
        audio->SFXStopSwipeRainbow();
    }
}

void SpinGallery::SelectItem(const Vec2& screenPosition) {
    // The first mask that hits wins, and each Cast overwrites hit, so every branch reads the
    // object of its own cast. Object names are the keys for navigation: a board named "star" opens
    // "star.svg", so renaming a scene object changes what it opens.
    if (Cast(screenPosition, boardMask)) {
        if (uiNav) uiNav->GoToBuilder(hit.gameObject()->name() + ".svg");
        inputLock = true;
    } else if (Cast(screenPosition, pearlMask)) {
        // Ends the tap without locking input, and without trying the islands behind the piece.
        if (hit.gameObject()->name().find("newPlanet") != std::string::npos) return;
        if (pearlSelection) pearlSelection->SelectPearls(hit.gameObject());
        ToggleInputContainer(true);
        inputLock = true;
    } else if (Cast(screenPosition, islandMask)) {
        if (uiNav) uiNav->GoToIsland(hit.gameObject()->name());
        inputLock = true;
    }
}

bool SpinGallery::Cast(const Vec2& screenPosition, LayerMask mask) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return false;
    ray = camera->ScreenPointToRay(screenPosition);
    // Emptied first, so that a miss does not leave the object of an earlier cast.
    hit = RaycastHit{};
    return Physics::Raycast(ray, kRayLength, mask, hit);
}

void SpinGallery::SetGalleryState(bool state) {
    galleryMode = state;
    if (galleryRainbow) galleryRainbow->gameObject().SetActive(!state);
}

void SpinGallery::ToggleInputContainer(bool state) {
    inputContainerState = state;
    StartSlide(state);
}

// The latest slide wins: the one it replaces must not hand the buttons back when it ends.
void SpinGallery::StartSlide(bool enabled) {
    // Both are stopped: the coroutine only waits for the tween, and a tween left alive would go on
    // pulling the panel towards its old goal.
    StopCoroutine(slide_);
    slideTween_.Kill();
    slide_ = StartCoroutine(CoToggleInputContainer(enabled));
}

Routine SpinGallery::CoToggleInputContainer(bool enabled) {
    if (!inputContainer) co_return;
    if (ExtendListener* extensions = ExtendListener::Instance()) extensions->Close();
    SetInputContainerButtonsInteractable(false);
    const Tween tween = Tweens()
                            .Move(inputContainer->transform(), enabled ? inputContainerOpen : inputContainerClosed,
                                  enabled ? kSlideInSeconds : kSlideOutSeconds)
                            .SetEase(Ease::InOutCubic);
    // Stored before the wait, so that StartSlide can kill the tween while it is running.
    slideTween_ = tween;
    co_await tween;
    // After sliding out, the buttons stay disabled until the next slide in has ended.
    if (enabled) SetInputContainerButtonsInteractable(true);
}

void SpinGallery::SetInputContainerButtonsInteractable(bool isInteractable) {
    if (!inputContainer) return;
    for (Button* button : inputContainer->GetComponentsInChildren<Button>(true)) button->interactable = isInteractable;
}

void SpinGallery::SetSphereOrientation(const Vec3& orientation) {
    if (!gallerySphere) return;
    Tweens()
        .LocalRotate(gallerySphere->transform(), orientation, kSphereOrientationSeconds)
        .SetEase(Ease::InOutCubic);
}

// The fallback of 1 lets drags and slide distances work in plain pixels when there is no canvas.
float SpinGallery::ScaleFactor() const { return canvas ? canvas->scaleFactor() : 1.0f; }

}  // namespace kivo
