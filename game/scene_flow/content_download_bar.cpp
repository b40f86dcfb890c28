#include "game/scene_flow/content_download_bar.h"

#include <optional>

#include "engine/assets/content_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace kivo {

void ContentDownloadBar::Update() {
    if (!track || !fill) return;
    const std::optional<float> progress = gameObject().world().Service<ContentParts>().fetchProgress();
    const bool shown = progress && loadingBackground && loadingBackground->gameObject().activeInHierarchy();
    if (track->gameObject().activeSelf() != shown) track->gameObject().SetActive(shown);
    if (!shown) return;
    const float alpha = loadingBackground->color.a;
    track->color.a = alpha;
    fill->color.a = alpha;
    // The fill grows along the track's length, its y axis, as the zoom slider's does.
    fill->rectTransform()->SetAnchorMax(Vec2(1.0f, *progress));
}

}  // namespace kivo
