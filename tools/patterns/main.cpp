// patterns: turns the motifs and pack lists of content/ into the islands' pattern texts and their
// sprite atlases, and fails the build when a pattern breaks a rule.
//   patterns --root CONTENT_SOURCE --svg PEG_LAYOUT_FOLDER --out CONTENT_BUILD --catalog FRAGMENT
//            ISLAND_PACKS…
// Each ISLAND_PACKS is a pack list under --root ("islands/Traffic.packs"), the island named by
// its file. Every pattern becomes patterns/<name>.txt at "Patterns/<name>" (kind "text"), each
// island's previews the atlas atlases/<Island>Patterns at "Atlasses/<Island>Patterns", and the
// glow sprites of the fluorescent island's patterns the atlas at "Atlasses/FluorescentBackground"
// (kind "atlas").
#include <cstdio>
#include <filesystem>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "tools/content_catalog/catalog_file.h"
#include "tools/content_catalog/tool_arguments.h"
#include "tools/patterns/atlas_writer.h"
#include "tools/patterns/pattern_generator.h"

namespace kivo {
namespace {

// Compared with the pack file's name without folder and extension, so renaming that file changes
// which island must have fluorescent beads.
constexpr const char* kFluorescentIsland = "Fluorescent";
constexpr const char* kGlowAtlas = "FluorescentBackground";

struct Options {
    std::string root;
    std::string svg;
    std::string out;
    std::string catalog;
    // Paths under root with their extension, such as "islands/Traffic.packs".
    std::vector<std::string> islands;
};

// Fills options through the pointers in the argument table and insists on all five settings. It
// prints the reason itself before returning false.
bool ParseOptions(int argc, char** argv, Options& options) {
    const ToolArguments arguments{
        .values = {{"--root", &options.root}, {"--svg", &options.svg}, {"--out", &options.out},
                   {"--catalog", &options.catalog}},
        .switches = {},
        .inputs = &options.islands};
    if (Status parsed = ParseToolArguments(argc, argv, arguments); !parsed.Ok()) {
        std::fprintf(stderr, "patterns: %s\n", parsed.error.c_str());
        return false;
    }
    if (options.root.empty() || options.svg.empty() || options.out.empty() || options.catalog.empty() ||
        options.islands.empty()) {
        std::fprintf(stderr, "usage: patterns --root DIR --svg DIR --out DIR --catalog FILE ISLAND_PACKS...\n");
        return false;
    }
    return true;
}

Result<BeadPalette> ReadPalette(const std::string& root) {
    Result<std::string> text = ReadAllText(root + "/motifs/palette.colors");
    if (!text.Ok()) return Result<BeadPalette>::Failure(text.error);
    return BeadPalette::Parse(text.value);
}

// A motif is known by its file's name without the extension: "car.motif" becomes "car". The
// palette must be read before, as motifs are parsed against it, and the first motif that fails
// ends the reading.
Result<MotifLibrary> ReadMotifs(const std::string& root, const BeadPalette& palette) {
    using Outcome = Result<MotifLibrary>;
    Result<std::vector<std::string>> files = ListFiles(root + "/motifs", "*.motif");
    if (!files.Ok()) return Outcome::Failure(files.error);
    MotifLibrary motifs;
    for (const std::string& file : files.value) {
        const std::string name = std::filesystem::path(file).stem().string();
        Result<std::string> text = ReadAllText(file);
        if (!text.Ok()) return Outcome::Failure(text.error);
        Result<Motif> motif = ParseMotif(name, text.value, palette);
        if (!motif.Ok()) return Outcome::Failure(motif.error);
        motifs.emplace(name, std::move(motif.value));
    }
    return Outcome::Success(std::move(motifs));
}

// Collects the output of one whole run. Call Island for each pack list, then look at faults(), and
// call Finish once if there are none. Names, distinctness, glows and catalog entries are shared by
// the islands, so one Build has to see them all.
class Build {
public:
    // The options are kept by reference and must outlive the Build.
    Build(const Options& options, const BeadPalette& palette, const MotifLibrary& motifs)
        : options_(options), generator_(palette, motifs, options.svg) {}

    // Faults in an island's patterns are collected, so that one build names them all.
    Status Island(const std::string& packsFile) {
        // "islands/Traffic.packs" gives "Traffic", which heads the fault messages, names the
        // preview atlas and decides the fluorescent rule.
        const std::string island = std::filesystem::path(packsFile).stem().string();
        Result<std::string> text = ReadAllText(options_.root + "/" + packsFile);
        if (!text.Ok()) return Status::Failure(text.error);
        Result<PackList> list = ParsePackList(island, text.value);
        // A list that cannot be read or parsed is returned as a failure and ends the run, while a
        // bad pattern further down is noted in faults_ and the loop goes on.
        if (!list.Ok()) return Status::Failure(list.error);
        std::vector<AtlasSprite> previews;
        for (const PackEntry& pack : list.value.packs) {
            std::vector<PatternSummary> summaries;
            for (const PatternRecipe& recipe : pack.patterns) {
                Result<PatternSummary> made = Pattern(island, recipe, previews);
                if (!made.Ok())
                    faults_.push_back(island + ".packs " + made.error);
                else
                    summaries.push_back(std::move(made.value));
            }
            // The growth check needs a summary of each pattern. If one of a pack's five failed
            // there are four, and comparing those would judge a pack nobody listed; its fault is
            // already noted.
            if (summaries.size() != pack.patterns.size()) continue;
            if (const std::string fault = CheckPackGrows(island, pack, summaries); !fault.empty())
                faults_.push_back(fault);
        }
        // Added even when patterns failed, which does no harm because Run does not reach Finish
        // once there is a fault.
        atlases_.push_back({island + "Patterns", std::move(previews)});
        return Status::Success();
    }

    const std::vector<std::string>& faults() const { return faults_; }

    // To be called once, after the last island, since it moves the glows away. Without any glow
    // the atlas is left out, because packing refuses an empty list.
    Status Finish() {
        if (!glows_.empty()) atlases_.push_back({kGlowAtlas, std::move(glows_)});
        // Compressing the atlas images is most of the build's time; they are independent.
        std::vector<std::future<Status>> written;
        // Each task holds a reference to an element of atlases_, so the vector must not grow or
        // shrink until the tasks have ended. That is why the glow atlas is added before this loop.
        for (const AtlasSource& atlas : atlases_) {
            written.push_back(std::async(std::launch::async, [this, &atlas] { return WriteAtlas(atlas); }));
        }
        Status status = Status::Success();
        // Waits for each task even after one has failed, as they still use this object. The
        // failure kept is the first in atlas order, so the message does not depend on which thread
        // ends first.
        for (std::future<Status>& each : written) {
            Status result = each.get();
            if (status.Ok()) status = std::move(result);
        }
        if (!status.Ok()) return status;
        // The entries are added on this thread after the tasks are done, so entries_ needs no
        // lock, and their order does not vary with timing.
        for (const AtlasSource& atlas : atlases_) {
            entries_.push_back(
                {{"address", "Atlasses/" + atlas.tag}, {"file", AtlasIndex(atlas.tag)}, {"kind", "atlas"}});
        }
        return WriteCatalogFile(options_.catalog, entries_);
    }

private:
    // The tag names the index, the image and the catalog address; two atlases with one tag would
    // write the same files.
    struct AtlasSource {
        std::string tag;
        std::vector<AtlasSprite> sprites;
    };

    // Generates and checks one pattern before writing it. Preview, glow and catalog entry are
    // added after the text file is written, so a pattern with a fault leaves none of them behind.
    Result<PatternSummary> Pattern(const std::string& island, const PatternRecipe& recipe,
                                     std::vector<AtlasSprite>& previews) {
        using Outcome = Result<PatternSummary>;
        // Pattern files share one folder whatever their island, so a repeated name would overwrite
        // the earlier text. The name is taken even if the pattern then fails.
        if (!names_.insert(recipe.name).second) return Outcome::Failure(recipe.name + " is listed on two islands");
        Result<GeneratedPattern> pattern = generator_.Generate(recipe);
        if (!pattern.Ok()) return Outcome::Failure(pattern.error);
        // Fluorescent beads are the fluorescent island's: elsewhere the palette has not offered them yet.
        const bool glowingIsland = island == kFluorescentIsland;
        // The rule holds both ways: a pattern on the fluorescent island must have such a bead, and
        // one elsewhere must not.
        if (pattern.value.fluorescent != glowingIsland) {
            return Outcome::Failure(recipe.name +
                                   (glowingIsland ? " has no fluorescent bead" : " has fluorescent beads"));
        }
        // Add returns the fault as text, empty if there is none. One DistinctPatterns serves the
        // whole run, so patterns of different islands are held against each other too.
        if (const std::string fault = distinct_.Add(pattern.value.summary); !fault.empty())
            return Outcome::Failure(fault);

        const std::string file = "patterns/" + recipe.name + ".txt";
        if (Status written = WriteGeneratedFile(options_.out + "/" + file, pattern.value.text); !written.Ok()) {
            return Outcome::Failure(written.error);
        }
        entries_.push_back({{"address", "Patterns/" + recipe.name}, {"file", file}, {"kind", "text"}});
        previews.push_back({recipe.name, std::move(pattern.value.preview)});
        // The glow is optional. Glows gather over the run and go into one atlas, told from the
        // previews by the "_glow" suffix.
        if (pattern.value.glow) glows_.push_back({recipe.name + "_glow", std::move(*pattern.value.glow)});
        return Outcome::Success(std::move(pattern.value.summary));
    }

    static std::string AtlasIndex(const std::string& tag) { return "atlases/" + tag + ".json"; }

    // Runs on several threads at once, so it is const and changes no member; each call writes
    // files named by its own tag.
    Status WriteAtlas(const AtlasSource& source) const {
        Result<AtlasFiles> atlas = PackSpriteAtlas(source.tag + ".png", source.sprites);
        if (!atlas.Ok()) return Status::Failure(atlas.error);
        if (Status written = WriteGeneratedFile(options_.out + "/" + AtlasIndex(source.tag), atlas.value.indexJson);
            !written.Ok()) {
            return written;
        }
        return WriteAllBytes(options_.out + "/atlases/" + source.tag + ".png", atlas.value.png);
    }

    const Options& options_;
    PatternGenerator generator_;
    DistinctPatterns distinct_;
    // Pattern names taken so far, over all islands of the run.
    std::set<std::string> names_;
    std::vector<std::string> faults_;
    // Filled by Pattern and emptied into atlases_ by Finish.
    std::vector<AtlasSprite> glows_;
    std::vector<AtlasSource> atlases_;
    // An explicit array, since a default json value would be null.
    nlohmann::json entries_ = nlohmann::json::array();
};

int Run(const Options& options) {
    // Reading the layouts logs through the game's log; faults are reported here instead.
    Log::SetEchoToStandardError(false);
    const auto fail = [](const std::string& message) {
        std::fprintf(stderr, "patterns: %s\n", message.c_str());
        return 1;
    };
    Result<BeadPalette> palette = ReadPalette(options.root);
    if (!palette.Ok()) return fail(palette.error);
    Result<MotifLibrary> motifs = ReadMotifs(options.root, palette.value);
    if (!motifs.Ok()) return fail(motifs.error);
    // The palette and motifs are locals of this function and live longer than the Build that works
    // with them.
    Build build(options, palette.value, motifs.value);
    for (const std::string& island : options.islands) {
        if (Status made = build.Island(island); !made.Ok()) return fail(made.error);
    }
    // Each fault is printed, and the code that fail returns is ignored until the end. No atlas or
    // catalog has been written by then, though the texts of patterns that passed have.
    if (!build.faults().empty()) {
        for (const std::string& fault : build.faults()) fail(fault);
        return 1;
    }
    if (Status finished = build.Finish(); !finished.Ok()) return fail(finished.error);
    return 0;
}

}  // namespace
}  // namespace kivo

// Exit codes: 2 for bad arguments, 1 for a failed build or any pattern fault, 0 for success.
int main(int argc, char** argv) {
    kivo::Options options;
    if (!kivo::ParseOptions(argc, argv, options)) return 2;
    return kivo::Run(options);
}
