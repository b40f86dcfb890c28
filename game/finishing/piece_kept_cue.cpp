/*
 * Waits until a write is kept, then plays a pop, a gulp and a fade on one icon. Update polls the
 * mark, and the tweens' callbacks lead from Show to Gulp and on to hiding the icon.
 */
#include "game/finishing/piece_kept_cue.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/kept_writes.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "game/scene_flow/loading_screen.h"

namespace kivo {

// A second piece before the cue has shown replaces the mark, so both share one cue.
void PieceKeptCue::ShowOnceKept() { mark_ = KeptWrites::Mark(); }

void PieceKeptCue::Update() {
    if (!mark_ || !KeptWrites::Kept(*mark_) || LoadingScreen::IsUp()) return;
    // Cleared first, so one mark gives one cue.
    mark_.reset();
    Show();
}

void PieceKeptCue::Show() {
    if (!icon) return;
    Log::Info("The finished piece is kept");
    // A fade left from an earlier cue would hide the icon during this one.
    Tweens().Kill(&icon->transform());
    Tweens().Kill(icon.Get());
    icon->color.a = 1.0f;
    icon->gameObject().SetActive(true);
    icon->transform().SetLocalScale(Vec3(0.0f));
    Tweens().Scale(icon->transform(), 1.0f, kPopSeconds).SetEase(Ease::OutBack).OnComplete([self = Ref<PieceKeptCue>(this)] {
        if (self) self->Gulp();
    });
}

void PieceKeptCue::Gulp() {
    if (!icon) return;
    Tweens().Scale(icon->transform(), 1.25f, kGulpSeconds).SetEase(Ease::OutQuad).SetLoops(2, LoopType::PingPong);
    // The fade starts after 2 * 0.15 + 0.8 = 1.1 seconds and ends at 1.5.
    TweenAlpha(*icon, 0.0f, kFadeSeconds)
        .SetDelay(2 * kGulpSeconds + kStaySeconds)
        .OnComplete([self = Ref<PieceKeptCue>(this)] {
            if (self && self->icon) self->icon->gameObject().SetActive(false);
        });
}

}  // namespace kivo
