#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/object.h"
#include "game/frame/singleton.h"

namespace kivo {

class Image;

// Shows without words that a finished piece is kept for good: once everything written with it is
// kept (at once on the desktop; on a page once the browser has stored it, KeptWrites) and the
// loading screen is down, the gallery's icon pops up over the gallery button, gulps and goes, as
// the album does for a kept photo. Lives on the kept loader object, so it outlasts the builder
// that wrote the piece. The scene builder sets the icon, hidden.
class PieceKeptCue : public Singleton<PieceKeptCue> {
public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kGulpSeconds = 0.15f;
    static constexpr float kStaySeconds = 0.8f;
    static constexpr float kFadeSeconds = 0.4f;

    Ref<Image> icon;

    // The piece was just written: the cue shows once that write is kept.
    void ShowOnceKept();
    bool IsWaiting() const { return mark_.has_value(); }

protected:
    void Update() override;

private:
    void Show();
    void Gulp();

    std::optional<std::uint64_t> mark_;
};

}  // namespace kivo
