/*
 * Compares a rendered picture with a stored PNG pixel by pixel and reports the outcome as a gtest
 * assertion result. MatchesGolden first settles whether to overwrite the stored picture, then
 * loads it, insists on equal size and counts the pixels whose largest channel gap exceeds the
 * tolerance. Only when too many stray does WriteEvidence save two PNGs, whose paths end the
 * failure message.
 */
#include "tests/engine/render/gl/golden_image.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/io/png.h"

namespace kivo {
namespace {

bool UpdateRequested() {
    const char* value = std::getenv("KIVO_UPDATE_GOLDEN");
    // Just the exact text "1" switches to writing; "0" or "true" still compare.
    return value != nullptr && std::string(value) == "1";
}

std::string OutputFolder() {
    for (const char* variable : {"KIVO_GOLDEN_OUT", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset, so the next one is tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return "/tmp";
}

int Difference(Color32 a, Color32 b) {
    // The largest gap of one channel, alpha included: (10, 20, 30, 255) against (12, 15, 30, 255)
    // gives 5.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// The picture and where it strays (in red over a grey copy), for whoever looks into a failure.
std::string WriteEvidence(const Texture& image, const std::vector<bool>& strays, const std::string& path) {
    // The stem drops folder and extension, so goldens/bead.png yields bead.actual.png and
    // bead.diff.png.
    const std::string stem = OutputFolder() + "/" + std::filesystem::path(path).stem().string();
    std::vector<Color32> marked(image.pixels().size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const Color32 p = image.pixels()[i];
        // Dividing the sum by 6 instead of 3 halves the brightness: white becomes 127, and the red
        // marks stand out.
        const auto grey = static_cast<std::uint8_t>((p.r + p.g + p.b) / 6);
        marked[i] = strays[i] ? Color32{255, 0, 0, 255} : Color32{grey, grey, grey, 255};
    }
    // If the first write fails the second is skipped, and the message then names neither picture.
    const bool written = WritePngFile(stem + ".actual.png", image.width(), image.height(), image.pixels()).Ok() &&
                         WritePngFile(stem + ".diff.png", image.width(), image.height(), marked).Ok();
    return written ? "; see " + stem + ".actual.png and " + stem + ".diff.png" : "";
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Texture& image, const std::string& path, GoldenTolerance tolerance) {
    if (UpdateRequested()) {
        const Status written = WritePngFile(path, image.width(), image.height(), image.pixels());
        if (!written.Ok()) return ::testing::AssertionFailure() << written.error;
        return ::testing::AssertionSuccess() << "wrote the golden image " << path;
    }
    const Result<RgbaImage> golden = ReadPngFile(path);
    if (!golden.Ok()) {
        return ::testing::AssertionFailure() << "no golden image: " << golden.error
                                             << " (KIVO_UPDATE_GOLDEN=1 writes one)";
    }
    // This has to come before the loop, which reads both pictures with the same index.
    if (golden.value.width != image.width() || golden.value.height != image.height()) {
        return ::testing::AssertionFailure() << "the picture is " << image.width() << " x " << image.height()
                                             << ", the golden image " << golden.value.width << " x "
                                             << golden.value.height;
    }
    std::vector<bool> strays(image.pixels().size());
    int strayCount = 0;
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < strays.size(); ++i) {
        const int difference = Difference(image.pixels()[i], golden.value.pixels[i]);
        strays[i] = difference > tolerance.channel;
        strayCount += strays[i] ? 1 : 0;
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    // The cast rounds down: at a share of 0.002, 1200 pixels allow 2 strays and 400 allow none.
    if (strayCount <= static_cast<int>(tolerance.strayShare * static_cast<double>(strays.size()))) {
        return ::testing::AssertionSuccess();
    }
    const auto width = static_cast<std::size_t>(image.width());
    // Pixels lie row by row, so with width 4 index 6 is reported as (2, 1).
    return ::testing::AssertionFailure() << strayCount << " of " << strays.size() << " pixels differ from " << path
                                         << " by more than " << tolerance.channel << " levels, the most by " << worst
                                         << " at (" << worstAt % width << ", " << worstAt / width << ")"
                                         << WriteEvidence(image, strays, path);
}

}  // namespace kivo
