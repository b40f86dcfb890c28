// soundsynth: renders the sound recipes of content/ into Ogg Vorbis files and writes the catalog
// fragment that lists them.
//   soundsynth --root CONTENT_SOURCE --out CONTENT_BUILD --catalog FRAGMENT [--jobs N] [--verbose]
//              RECIPE…
// Each RECIPE is a path under --root ("sounds/effects/bead_0.sound"); its sound is written to the
// same path under --out with ".ogg" for ".sound", and the fragment names it relative to --out.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/content_catalog/catalog_file.h"
#include "tools/content_catalog/tool_arguments.h"
#include "tools/soundsynth/sound_dsp.h"
#include "tools/soundsynth/sound_file.h"
#include "tools/soundsynth/sound_recipe.h"
#include "tools/soundsynth/sound_renderer.h"

namespace kivo {
namespace {

// Applied to each sound alike; a recipe has no say in it. Changing it changes the bytes of the
// encoded files.
constexpr double kVorbisQuality = 0.4;

struct Options {
    std::string root;
    std::string out;
    std::string catalog;
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // guaranteed here.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool verbose = false;
    std::vector<std::string> recipes;
};

// Run fills in the paths and the recipe; Render then writes error or summary. One worker owns a
// job at a time, so the fields need no lock.
struct Job {
    std::string recipePath;
    std::string file;  // relative to --out
    SoundRecipe recipe;
    std::string error;
    std::string summary;
};

// Prints the reason itself and returns false, which main turns into exit code 2. The job count is
// read as text first, so that an empty string can mean "not given" and leave the default in place.
bool ParseOptions(int argc, char** argv, Options& options) {
    std::string jobs;
    const ToolArguments arguments{
        .values = {{"--root", &options.root}, {"--out", &options.out}, {"--catalog", &options.catalog},
                   {"--jobs", &jobs}},
        .switches = {{"--verbose", &options.verbose}},
        .inputs = &options.recipes};
    if (Status parsed = ParseToolArguments(argc, argv, arguments); !parsed.Ok()) {
        std::fprintf(stderr, "soundsynth: %s\n", parsed.error.c_str());
        return false;
    }
    // atoi gives 0 for text that is not a number, so both "--jobs 0" and "--jobs x" end up as one
    // worker.
    if (!jobs.empty()) options.jobs = static_cast<unsigned>(std::max(1, std::atoi(jobs.c_str())));
    if (options.root.empty() || options.out.empty() || options.catalog.empty() || options.recipes.empty()) {
        std::fprintf(stderr, "usage: soundsynth --root DIR --out DIR --catalog FILE [--jobs N] [--verbose] RECIPE...\n");
        return false;
    }
    return true;
}

// FNV-1a over the output path: a file keeps its serial from build to build, and different files
// very likely get different ones. The cast to unsigned char keeps the hash the same whether char
// is signed or not.
std::uint32_t SerialFor(const std::string& file) {
    std::uint32_t hash = 2166136261u;
    for (char c : file) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Relative to a full scale of 1.0: 1.0 gives 0 dB, 0.5 about -6.0 dB, and zero gives minus
// infinity.
double Decibels(double level) { return level > 0.0 ? 20.0 * std::log10(level) : -INFINITY; }

std::string FormatDb(double decibels) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", decibels);
    return text;
}

// Runs on a worker thread. Failures go into job.error instead of being printed, so that Run can
// report them in a fixed order once the workers are done.
void Render(const Options& options, Job& job) {
    const RenderedSound sound = RenderSound(job.recipe);
    // An exact comparison: a very quiet sound still passes.
    if (sound.Peak() == 0.0) {
        job.error = job.recipePath + ": renders silent";
        return;
    }
    if (Decibels(sound.Peak()) > kMaxSoundPeakDb) {
        job.error = job.recipePath + ": peaks at " + FormatDb(Decibels(sound.Peak())) + " dBFS, above " +
                    FormatDb(kMaxSoundPeakDb) + ": lower its volume";
        return;
    }
    // The serial comes from the path relative to --out, so the location of the build folder does
    // not affect the bytes.
    Result<std::vector<std::uint8_t>> encoded = EncodeOggVorbis(sound, kVorbisQuality, SerialFor(job.file));
    if (!encoded.Ok()) {
        job.error = job.recipePath + ": " + encoded.error;
        return;
    }
    const std::filesystem::path path = std::filesystem::path(options.out) / job.file;
    if (Status written = WriteGeneratedFile(path.string(), encoded.value); !written.Ok()) job.error = written.error;
    // The RMS covers the samples of both channels together: 0.5 and -0.5 give a mean square of
    // 0.25, a level of 0.5 and about -6.0 dBFS.
    double energy = 0.0;
    for (float sample : sound.samples) energy += static_cast<double>(sample) * sample;
    char line[256];
    // snprintf cuts an overlong path off at the buffer's end, which affects the printed line only.
    std::snprintf(line, sizeof(line), "%-40s %8.3f s  peak %6.1f dBFS  rms %6.1f dBFS", job.file.c_str(),
                  static_cast<double>(sound.frames()) / kSoundSampleRate, Decibels(sound.Peak()),
                  Decibels(std::sqrt(energy / static_cast<double>(sound.samples.size()))));
    job.summary = line;
}

// Works in three steps: read the recipes one by one, render them in parallel, then write the
// catalog. A failure in any recipe returns 1 without writing the catalog, though sound files
// already written stay on disk.
int Run(const Options& options) {
    std::vector<Job> jobs;
    std::set<std::string> addresses;
    bool failed = false;
    for (const std::string& recipe : options.recipes) {
        Job job;
        job.recipePath = (std::filesystem::path(options.root) / recipe).string();
        // generic_string puts forward slashes into the catalog on every platform.
        job.file = std::filesystem::path(recipe).replace_extension(".ogg").generic_string();
        Result<SoundRecipe> parsed = ReadSoundRecipe(job.recipePath);
        if (!parsed.Ok()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            failed = true;
            // Goes on to the next recipe, so that one run reports all the broken ones.
            continue;
        }
        job.recipe = std::move(parsed.value);
        if (!addresses.insert(job.recipe.address).second) {
            std::fprintf(stderr, "%s: the address %s is already taken by another recipe\n", job.recipePath.c_str(),
                         job.recipe.address.c_str());
            failed = true;
            continue;
        }
        jobs.push_back(std::move(job));
    }
    if (failed) return 1;

    // Workers draw job indices from this counter. The atomic increment hands out each index once,
    // and a long sound holds up only its own worker. The jobs vector must not grow or be reordered
    // until the workers are joined.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // No more threads than jobs: 3 recipes with 8 allowed workers start 3 threads.
    for (unsigned i = 0; i < std::min<std::size_t>(options.jobs, jobs.size()); ++i) {
        workers.emplace_back([&] {
            for (std::size_t job = next++; job < jobs.size(); job = next++) Render(options, jobs[job]);
        });
    }
    for (std::thread& worker : workers) worker.join();

    nlohmann::json assets = nlohmann::json::array();
    // Addresses are unique by now, so this order is complete: the catalog and the messages do not
    // depend on the order of the command line.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.recipe.address < b.recipe.address; });
    for (const Job& job : jobs) {
        if (!job.error.empty()) {
            std::fprintf(stderr, "%s\n", job.error.c_str());
            failed = true;
        }
        if (options.verbose) std::printf("%s\n", job.summary.c_str());
        nlohmann::json entry = {{"address", job.recipe.address}, {"file", job.file}, {"kind", job.recipe.kind}};
        // For checks of the built content; the game's catalog reader ignores it.
        if (job.recipe.loop) entry["loop"] = true;
        assets.push_back(std::move(entry));
    }
    if (failed) return 1;
    if (Status written = WriteCatalogFile(options.catalog, assets); !written.Ok()) {
        std::fprintf(stderr, "%s\n", written.error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kivo

int main(int argc, char** argv) {
    kivo::Options options;
    if (!kivo::ParseOptions(argc, argv, options)) return 2;
    return kivo::Run(options);
}
