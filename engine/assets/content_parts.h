#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace kivo {

// Whether the content's files are at hand yet. On the desktop they all are, on disk. A page gets
// the content in parts (web/pack_content.mjs says how it is split): the start part before the
// game starts, and every other part the first time one of its files is asked for, fetched while
// the game goes on (web/page/page.js).
class ContentParts : public WorldService {
public:
    explicit ContentParts(World& world);

    // Runs then once the file at path can be read: at once when it can, or when no part holds it
    // (its read then reports it missing); otherwise on the main thread, in the completed-loads
    // step of the frame after its part has arrived. A part that cannot be fetched is logged, and
    // then runs all the same, so the read reports the failure as any missing file.
    void WhenAtHand(const std::string& path, std::function<void()> then);

    // How much of the parts being fetched has arrived, 0 to 1; none while nothing is fetched.
    std::optional<float> fetchProgress() const;

private:
    struct Waiting {
        int part;
        std::string path;
        std::function<void()> then;
    };

    void RunArrived();

    std::vector<Waiting> waiting_;
};

}  // namespace kivo
