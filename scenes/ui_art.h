#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"

namespace kivo {

class Image;
class Selectable;

// The UI art: the sprites of the atlas "Atlasses/UI", drawn at build time from the SVG sources
// in content/ui (content/ui/ui.sprites lists each sprite's layers, content/ui/README.md what it
// is for). Scene builders take the sprites by these names.
namespace UiSprites {
// Round icon buttons, 128 pixels across, each with "_pressed" art (ShowButtonArt).
inline constexpr std::string_view kBack = "button_back";
inline constexpr std::string_view kZoom = "button_zoom";
inline constexpr std::string_view kLight = "button_light";
inline constexpr std::string_view kDelete = "button_delete";
inline constexpr std::string_view kDeleteOn = "button_delete_on";  // delete mode chosen
inline constexpr std::string_view kDeleteAll = "button_delete_all";
inline constexpr std::string_view kDeleteAllOpen = "button_delete_all_open";  // its confirmation out
inline constexpr std::string_view kIron = "button_iron";
inline constexpr std::string_view kIronOn = "button_iron_on";  // ironing mode is on
inline constexpr std::string_view kPhoto = "button_photo";
inline constexpr std::string_view kPrint = "button_print";
inline constexpr std::string_view kUndo = "button_undo";
inline constexpr std::string_view kRedo = "button_redo";
// The photo album a kept photo flies into, 128 x 128, in the photo button's colour.
inline constexpr std::string_view kAlbum = "album";
inline constexpr std::string_view kGalleryOpen = "button_gallery_open";
inline constexpr std::string_view kGalleryClose = "button_gallery_close";
inline constexpr std::string_view kNextPage = "button_next";
inline constexpr std::string_view kPreviousPage = "button_previous";
inline constexpr std::string_view kMuteOn = "button_mute_on";    // sound off: a crossed speaker
inline constexpr std::string_view kMuteOff = "button_mute_off";  // sound on: a speaker with waves
inline constexpr std::string_view kConfirm = "button_confirm";
inline constexpr std::string_view kCancel = "button_cancel";
// The strip a confirmation slides out on, 256 x 112; it stretches with its rectangle.
inline constexpr std::string_view kConfirmStrip = "confirm_strip";
// The palette drawer (150 x 420, drawn stretched to its rectangle) and its handle (48 x 160).
inline constexpr std::string_view kDrawerPanel = "drawer_panel";
inline constexpr std::string_view kDrawerHandle = "drawer_handle";
// The zoom slider: its track (64 x 448), fill (32 x 400) and handle (96 x 96).
inline constexpr std::string_view kSliderTrack = "slider_track";
inline constexpr std::string_view kSliderFill = "slider_fill";
inline constexpr std::string_view kSliderHandle = "slider_handle";
// A locked pattern's padlock and the star of a completed one, 128 x 128.
inline constexpr std::string_view kPadlock = "padlock";
inline constexpr std::string_view kStar = "star";
// The loading screen: its background (640 x 400, stretched over the screen), the logo "KIVO"
// (512 x 200) and the ring of beads its loading animation turns (160 x 160).
inline constexpr std::string_view kLoadingBackground = "loading_background";
inline constexpr std::string_view kLogo = "logo_kivo";
inline constexpr std::string_view kLoadingSpinner = "loading_spinner";
}  // namespace UiSprites

// The sprite of that name. The atlas is read from the built content on first use and kept by the
// world, so a scene's buttons show from its first frame. Without the content, or without a
// sprite of that name, a plain white sprite stands in and the first miss of each name is logged.
std::shared_ptr<Sprite> UiSprite(World& world, std::string_view name);

// A UI element of that name under parent showing the sprite spriteName.
Image* AddArtImage(Scene& scene, const std::string& name, Transform& parent, std::string_view spriteName);

// Shows a button's art on its image: the sprite of that name, and name + "_pressed" while pressed.
void ShowButtonArt(Image& image, Selectable& button, std::string_view name);

}  // namespace kivo
