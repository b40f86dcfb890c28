#pragma once

#include "engine/core/layer_mask.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/device/screen.h"
#include "engine/math/ray.h"
#include "engine/math/types.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween.h"
#include "game/finishing/gallery_input_lock.h"

namespace kivo {

class Canvas;
class GameObject;
class PearlSelection;
class Rigidbody;
class UINavigation;

// All touch input of the main menu. In the menu view a horizontal drag spins the rainbow ring of
// free pegboards, or turns the island ring when it starts on the islands' drag area; in the
// gallery view a drag in any direction spins the gallery sphere. A finger held still brakes; a
// touch that never became a drag is a tap that opens a board or an island, or brings a piece
// forward for inspection. It also owns the inspection's button panel, which slides in from the
// left.
//
// Sits on the menu's gallery object with MainMenuController, PopulateGallery, PearlSelection and
// UINavigation, and finds the last two there at start. The scene builder sets the fields from
// canvas to islandsColliderMask, and the four masks explicitly.
class SpinGallery : public GalleryInputLock {
public:
    static constexpr float kRayLength = 1000.0f;
    // Compared with the squared distance in pixels: about 14 pixels at scale factor 1.
    static constexpr float kDragThreshold = 200.0f;
    // Radians per second taken off a body's angular speed per second while a finger rests.
    static constexpr float kBrakeRate = 12.0f;
    static constexpr float kRainbowMaxAngularVelocity = 2.5f;
    static constexpr float kSphereMaxAngularVelocity = 3.5f;
    static constexpr float kIslandsMaxAngularVelocity = 2.5f;
    // The island ring springs back beyond these y components of its rotation quaternion.
    static constexpr float kIslandsUpperLimit = 0.22f;
    static constexpr float kIslandsLowerLimit = -0.497f;
    static constexpr float kIslandsSpringTorque = 2.5f;
    // Above this absolute angular speed about y the rainbow ring's swipe sound plays.
    static constexpr float kSwipeSoundThreshold = 0.005f;
    // The panel's closed place, left of the open one, in canvas units.
    static constexpr float kInputContainerSlide = 100.0f;
    static constexpr float kSlideInSeconds = 1.0f;
    static constexpr float kSlideOutSeconds = 0.5f;
    static constexpr float kSphereOrientationSeconds = 2.0f;

    // Its scale factor turns screen pixels into canvas units; none counts as 1.
    Ref<Canvas> canvas;
    // The sphere carrying the finished pieces.
    Ref<Rigidbody> gallerySphere;
    // The ring of free pegboards; hidden in the gallery view.
    Ref<Rigidbody> galleryRainbow;
    // Whether drags that start on the islands' drag area may turn the island ring.
    bool allowIslandRotation = false;
    Ref<Rigidbody> islandsRotator;
    // The panel of buttons for the inspected piece: a UI element whose world position is in
    // screen pixels (a screen-space canvas), laid out where it shows when slid in.
    Ref<GameObject> inputContainer;
    // The gallery's light switch, shown once a pattern of the fluorescent island is completed.
    Ref<GameObject> toggleLightBtn;
    // Drag-to-torque gains. With the engine's unit inertia a swipe of 300 pixels at scale factor
    // 1 adds about 0.1 × gain radians per second, so 15 gives a brisk spin below the caps.
    float sphereSpeed = 15.0f;
    float rainbowSpeed = 15.0f;
    // Ray-cast filters: boards, pieces, islands, the islands' drag area. The defaults are raw bit
    // masks (10 is layers 1 and 3); scenes set masks of their own layers with LayerBit.
    LayerMask boardMask = 10;
    LayerMask pearlMask = 9;
    LayerMask islandMask = 11;
    LayerMask islandsColliderMask = 13;

    // True in the gallery view.
    bool galleryMode = false;
    // The current touch has become a drag.
    bool isDragging = false;
    // The last pick ray and what it hit.
    Ray ray;
    RaycastHit hit;
    Ref<UINavigation> uiNav;
    Ref<PearlSelection> pearlSelection;
    // Where the panel sits slid in and out (world position, screen pixels).
    Vec3 inputContainerOpen{0.0f};
    Vec3 inputContainerClosed{0.0f};
    Vec2 dragStartPos{0.0f};
    // This frame's drag amounts.
    float h = 0.0f;
    float v = 0.0f;
    // The touch position of the previous frame.
    Vec2 oldTouch{0.0f};
    // The current touch began on the islands' drag area.
    bool rotateIslands = false;
    ScreenOrientation curScreenOrientation = ScreenOrientation::LandscapeLeft;
    // The panel's position as the scene laid it out.
    Vec3 defaultInputContainer{0.0f};
    // The panel is (being) slid in.
    bool inputContainerState = false;

    // The rainbow ring shows exactly outside the gallery view.
    void SetGalleryState(bool state);
    void ToggleInputLock(bool state) { inputLock = state; }
    void ToggleInputContainer(bool state);
    // Slides the panel in (1 s) or out (0.5 s); its buttons work only once it is in. Started
    // through ToggleInputContainer, a new slide takes over from one still running.
    Routine CoToggleInputContainer(bool enabled);
    // Every button under the panel, inactive ones too.
    void SetInputContainerButtonsInteractable(bool isInteractable);
    // Tweens the sphere's local rotation to the Euler angles over 2 s.
    void SetSphereOrientation(const Vec3& orientation);
    // The tap at the screen point: a board, else a piece, else an island.
    void SelectItem(const Vec2& screenPosition);

protected:
    void Start() override;
    void Update() override;

private:
    void SetupCustomInputContainer();
    void StartSlide(bool enabled);
    void HandleTouches();
    void TouchBegan(const Vec2& position);
    void TouchMoved(const Vec2& position);
    void Brake();
    void LimitIslandRotation();
    void UpdateSwipeSound();
    float ScaleFactor() const;
    float SlideDistance() const;
    bool Cast(const Vec2& screenPosition, LayerMask mask);

    // The current touch began while input was free; one that began under the lock is ignored
    // until it ends.
    bool touchTracked_ = false;
    RoutineHandle slide_;
    Tween slideTween_;
};

}  // namespace kivo
