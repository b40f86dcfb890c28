/*
 * Connects the pattern export to the scene and builds its controls. AddPatternExport puts a
 * SendMail beside the PatternCreator, gives both the settings and scene objects they work with,
 * then adds the photo button and two dialogs. A press on the photo button runs CreatePattern, and
 * the close button of either dialog goes back to the same SendMail.
 */
#include "scenes/pattern_export_ui.h"

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "game/builder/bead_input_hold.h"
#include "game/builder/pearl_interaction_override.h"
#include "game/creator/creator_settings.h"
#include "game/creator/send_mail.h"
#include "game/finishing/pattern_creator.h"
#include "scenes/ui_art.h"
#include "scenes/ui_parts.h"

namespace kivo {
namespace {

constexpr float kButtonSize = 100.0f;
constexpr Vec2 kDialogSize{440.0f, 280.0f};

// A button whose press places no bead on the board behind it.
Button* AddGuardedButton(Scene& scene, const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                         std::string_view art) {
    Button* button = AddArtButton(scene, name, parent, anchor, position, art, kButtonSize);
    button->gameObject().AddComponent<PearlInteractionOverride>();
    return button;
}

// A panel in the middle of the screen: a sign of how the mail went, and its close button.
GameObject* AddDialog(Scene& scene, const std::string& name, Transform& canvas, Color32 panel, Color32 sign,
                      const std::string& closeName, std::string_view closeArt, SendMail& mail) {
    Image* dialog = AddImage(scene, name, canvas, panel);
    RectTransform& rect = *dialog->rectTransform();
    rect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    rect.SetSizeDelta(kDialogSize);
    rect.SetAnchoredPosition(Vec2(0.0f));
    // The board waits until the dialog is closed; a press on the panel pans nothing.
    dialog->gameObject().AddComponent<BeadInputHold>();
    dialog->gameObject().AddComponent<PearlInteractionOverride>();
    Image* mark = AddImage(scene, name + "Sign", rect, sign);
    mark->SetSprite(RoundSprite(name + "Sign", sign, 120));
    mark->rectTransform()->SetSizeDelta({120.0f, 120.0f});
    mark->rectTransform()->SetAnchoredPosition({0.0f, 40.0f});
    // The sign lets presses through to the panel beneath it, which carries the input components.
    mark->raycastTarget = false;
    // With centred pivots the button covers y −130 to −30 and the sign −20 to 100, inside the
    // panel's −140 to 140. Changing one size means checking the other two.
    Button* close = AddGuardedButton(scene, closeName, rect, Vec2(0.5f), {0.0f, -80.0f}, closeArt);
    // The listener runs long after this function has returned, so it keeps a Ref and tests it
    // before the call instead of holding the reference parameter.
    close->onClick.AddListener([mail = Ref<SendMail>(&mail)] {
        if (mail) mail->CloseConfirmation();
    });
    return &dialog->gameObject();
}

}  // namespace

void AddPatternExport(Scene& scene, PatternCreator& creator, Canvas& canvas, Transform& controls, Transform& pegBoard,
                      Transform& pearlsParent, Camera& backgroundCamera) {
    // The settings service has to be in the world before this function runs.
    const CreatorSettings& settings = scene.world().Service<CreatorSettingsService>().settings;
    // Added before the dialogs are built, since their close buttons need it to refer to.
    auto* mail = creator.gameObject().AddComponent<SendMail>();
    mail->enablePatternSave = settings.creatorMode;
    mail->mailSettings = settings.mail;
    creator.canvas = &canvas;
    creator.pegBoard = &pegBoard.gameObject();
    creator.pearlsParent = &pearlsParent;
    creator.backgroundCamera = &backgroundCamera;

    Transform& ui = controls;
    // The camera of the photo button: the export takes the board's pictures.
    Button* save = AddGuardedButton(scene, "PatternSaveButton", ui, {0.0f, 1.0f}, {190.0f, -70.0f}, UiSprites::kPhoto);
    // As with the dialogs, the press does nothing once the Ref no longer yields a creator.
    save->onClick.AddListener([creator = Ref<PatternCreator>(&creator)] {
        if (creator) creator->CreatePattern();
    });
    // SendMail receives the button as well as the enablePatternSave flag; the button itself is
    // created whatever creatorMode says.
    mail->patternSaveBtn = &save->gameObject();
    mail->patternConfirmation = AddDialog(scene, "PatternConfirmation", ui, Color32{235, 250, 235, 245},
                                          Color32{80, 190, 90, 255}, "ConfirmationCloseButton", UiSprites::kConfirm, *mail);
    mail->errorDialog = AddDialog(scene, "PatternErrorDialog", ui, Color32{252, 235, 235, 245},
                                  Color32{225, 70, 60, 255}, "ErrorCloseButton", UiSprites::kCancel, *mail);
}

}  // namespace kivo
