// The built sounds, decoded as the game decodes them and measured: every address the game asks
// for is there, every sound is gentle, loops are seamless and the menu music joins up.
#include <sndfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/io/files.h"

namespace kivo {
namespace {

const std::string kContentDir = KIVO_CONTENT_DIR;
constexpr int kRate = 44100;
constexpr double kMaxPeakDb = -6.0;
// Energy above 8 kHz, relative to all of it: "no harsh high frequencies".
constexpr double kMaxHighBandDb = -20.0;
// In seconds. At 44100 Hz this is 2,037,949.2 frames, not a whole number, so the intro's length
// can match it only within a tolerance.
constexpr double kMenuLoopStart = 46.212;

// One decoded file, with its channels interleaved in samples. A default Sound, or one whose file
// would not open, has zero channels and rate, and frames() and seconds() then answer 0 instead of
// dividing by zero.
struct Sound {
    std::string address;
    std::string clipName;  // the file's name without its extension, as the decoder names the clip
    std::string kind;
    bool loop = false;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
    // Frame 3 of channel 1 in a stereo sound is samples[3 * 2 + 1], the element at index 7.
    // Nothing checks the range, so callers keep frame below frames() and channel below channels.
    float At(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

// The floor of 1e-12 keeps the logarithm finite: digital silence reads as -240 dB.
double Decibels(double level) { return 20.0 * std::log10(std::max(level, 1e-12)); }

double PeakDb(const Sound& sound) {
    float peak = 0.0f;
    for (float sample : sound.samples) peak = std::max(peak, std::abs(sample));
    return Decibels(peak);
}

// Two cascaded Butterworth high-passes (RBJ biquads) at 8 kHz; the energy that passes, in dB of
// the whole.
double HighBandDb(const Sound& sound) {
    // The corner frequency in radians per sample, about 1.14 at 44100 Hz. The rate must not be
    // zero; the caller rules that out by asserting first that the sound has frames.
    const double w = 2.0 * M_PI * 8000.0 / sound.rate;
    // The square root of 0.5 is the Q that makes a second-order section a Butterworth one. All
    // coefficients below are already divided by a0, so the loop needs no further scaling.
    const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
    const double a0 = 1.0 + alpha;
    const double b0 = (1.0 + std::cos(w)) / 2.0 / a0, b1 = -(1.0 + std::cos(w)) / a0, b2 = b0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    double total = 0.0, high = 0.0;
    for (int channel = 0; channel < sound.channels; ++channel) {
        // Filter history, indexed by stage. It starts from zero for each channel, so one channel's
        // tail does not leak into the next.
        double x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
        for (std::size_t i = 0; i < sound.frames(); ++i) {
            double x = sound.At(i, channel);
            total += x * x;
            for (int stage = 0; stage < 2; ++stage) {
                const double y = b0 * x + b1 * x1[stage] + b2 * x2[stage] - a1 * y1[stage] - a2 * y2[stage];
                // The older value must be shifted before the newer one overwrites it; the comma
                // operator guarantees this left-to-right order.
                x2[stage] = x1[stage], x1[stage] = x, y2[stage] = y1[stage], y1[stage] = y;
                // The first stage's output is the second stage's input, and after the loop x holds
                // the fully filtered sample.
                x = y;
            }
            high += x * x;
        }
    }
    // These are energies, hence 10 and not 20 times the logarithm: the limit of -20 dB allows a
    // hundredth of the total. The floors avoid dividing by zero, and a wholly silent sound comes
    // out as 0 dB, above that limit.
    return 10.0 * std::log10(std::max(high, 1e-20) / std::max(total, 1e-20));
}

// Whether playing `next` straight after the end of `previous` steps no further around the join
// (1 ms either side, over which the codec would smear a click) than the sounds do in the 10 ms
// beyond it, give or take what the codec blurs (-40 dBFS).
::testing::AssertionResult JoinsSmoothly(const Sound& previous, const Sound& next) {
    // Windows in frames at kRate: 44 frames near the join and 441 beyond it.
    constexpr long kNear = kRate / 1000;
    constexpr long kFar = kRate / 100;
    const auto ending = static_cast<long>(previous.frames());
    for (int channel = 0; channel < previous.channels; ++channel) {
        // Puts the two sounds on one time line with the join at 0: at(-1) is the last frame of
        // previous and at(0) the first of next. Reads run from -441 to 440, so both sounds need at
        // least 441 frames, and next needs every channel previous has.
        const auto at = [&](long i) {
            return i < 0 ? previous.At(static_cast<std::size_t>(ending + i), channel) : next.At(static_cast<std::size_t>(i), channel);
        };
        // The largest jump between neighbouring frames that both lie in [from, to). For the near
        // window that includes the jump from at(-1) to at(0), the join itself.
        const auto largestStep = [&](long from, long to) {
            float largest = 0.0f;
            for (long i = from + 1; i < to; ++i) largest = std::max(largest, std::abs(at(i) - at(i - 1)));
            return largest;
        };
        const float join = largestStep(-kNear, kNear);
        const float beyond = std::max(largestStep(-kFar, -kNear), largestStep(kNear, kFar));
        // The limit grows with how lively the sound is around the join: if it steps by up to 0.02
        // beyond, the join may step by 0.01 + 0.03 = 0.04. Next to silence, the liveliness comes
        // from the sound's own side.
        if (join > 0.01f + 1.5f * beyond) {
            return ::testing::AssertionFailure() << previous.clipName << " -> " << next.clipName << " steps by "
                                                 << join << " on channel " << channel << ", the sound by " << beyond;
        }
    }
    return ::testing::AssertionSuccess();
}

// A moment of silence to play before or after a sound.
Sound SilenceLike(const Sound& sound) {
    Sound silence;
    silence.clipName = "silence";
    silence.channels = sound.channels;
    silence.rate = sound.rate;
    // A tenth of a second is 4410 frames, or 8820 samples in stereo, well over the 441 frames
    // JoinsSmoothly reads from either side.
    silence.samples.assign(static_cast<std::size_t>(sound.channels * kRate / 10), 0.0f);
    return silence;
}

// A rough pitch from the first channel. Counting just the rises through zero gives one per cycle
// of a simple tone, so a 440 Hz sine gives about 440. A missing sound has zero length and yields
// NaN, which fails the comparisons made with it.
double CrossingsPerSecond(const Sound& sound) {
    int crossings = 0;
    for (std::size_t i = 1; i < sound.frames(); ++i) crossings += sound.At(i - 1, 0) < 0.0f && sound.At(i, 0) >= 0.0f;
    return crossings / sound.seconds();
}

// The catalog fields are filled in before the file is opened, so a file that cannot be opened is
// recorded as a failure and still returned under its address, with no samples. The address, kind
// and file must be present, while a missing loop field means false.
Sound Decode(const nlohmann::json& entry) {
    Sound sound;
    sound.address = entry.at("address");
    sound.kind = entry.at("kind");
    sound.loop = entry.value("loop", false);
    const std::string file = entry.at("file");
    sound.clipName = std::filesystem::path(file).stem().string();
    // libsndfile wants the format field zeroed before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* handle = sf_open((kContentDir + "/" + file).c_str(), SFM_READ, &info);
    // With no handle to ask, a null argument makes libsndfile report the error of the last failed
    // open.
    EXPECT_NE(handle, nullptr) << file << ": " << sf_strerror(nullptr);
    if (handle == nullptr) return sound;
    sound.channels = info.channels;
    sound.rate = info.samplerate;
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    // sf_readf_float counts frames, not single samples, which is why the buffer is sized by frames
    // times channels but the result is compared with info.frames.
    EXPECT_EQ(sf_readf_float(handle, sound.samples.data(), info.frames), info.frames) << file;
    sf_close(handle);
    return sound;
}

// Loads the catalog and decodes its sounds once for the whole suite, as decoding them again for
// each test would be slow. The tests share both through the static pointers and treat them as
// read-only.
class BuiltSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = kContentDir + "/catalog.json";
        catalog_ = new AssetCatalog;
        const Status loaded = catalog_->LoadFile(path);
        ASSERT_TRUE(loaded.Ok()) << loaded.error << " (the content build writes it)";
        sounds_ = new std::map<std::string, Sound>;
        // The same file is read again as plain JSON, because the loop walks the whole asset list
        // and Decode takes raw entries.
        const Result<std::string> text = ReadAllText(path);
        const nlohmann::json document = nlohmann::json::parse(text.value);
        for (const nlohmann::json& entry : document.at("assets")) {
            const std::string kind = entry.at("kind");
            // Other kinds of asset, such as the back plates, are passed over. Should an address
            // occur twice, the later entry replaces the earlier one.
            if (kind == "clip" || kind == "sound" || kind == "loopingSound") (*sounds_)[entry.at("address")] = Decode(entry);
        }
    }

    static void TearDownTestSuite() {
        delete catalog_;
        delete sounds_;
    }

    // An unknown address records a failure and yields an empty Sound, so a caller can go on to its
    // other checks without a null test. The tests that then read samples must first make sure
    // there are some.
    static const Sound& Get(const std::string& address) {
        static const Sound kMissing;
        const auto found = sounds_->find(address);
        EXPECT_NE(found, sounds_->end()) << address;
        return found == sounds_->end() ? kMissing : found->second;
    }

    static inline AssetCatalog* catalog_ = nullptr;
    static inline std::map<std::string, Sound>* sounds_ = nullptr;
};

struct Expected {
    const char* address;
    const char* clipName;
    const char* kind;
};

// The address and the clip name are listed separately because they can differ: among the
// ambiences, Music/CircusSS holds the clip CirkusSS.
const Expected kMusic[] = {
    {"Music/BGM_menu_loop", "BGM_menu_loop", "loopingSound"},
    {"Music/BGM_menu_intro", "BGM_menu_intro", "sound"},
};

const Expected kAmbiences[] = {
    {"Music/TrafficSS", "TrafficSS", "loopingSound"},
    {"Music/CircusSS", "CirkusSS", "loopingSound"},
    {"Music/PrincessSS", "PrinsesseSS", "loopingSound"},
    {"Music/ChristmasSS", "ChristmasSS", "loopingSound"},
    {"Music/UnderwaterSS", "UnderwaterSS", "loopingSound"},
    {"Music/CloudSS", "CloudSS", "loopingSound"},
    {"Music/PirateSS", "PiratSS", "loopingSound"},
    {"Music/FluorescentSS", "FluorescentSS", "loopingSound"},
    {"Music/JungleSS", "JungleSS", "loopingSound"},
    {"Music/PersonligSamlingSS", "PersonligsamlingSS", "loopingSound"},
};

// The audio object's sources, named as their clips, and the logo of the start-up scene.
const char* const kEffects[] = {
    "pSEnter",     "pSExit",       "islandSelection", "backBtn",      "deleteBtn",          "deletePearlsBtn",
    "selectColorBtn", "selectPegboard", "photo",      "swipeBoards",  "genericBtn",         "fanfare",
    "fanfareLong", "paper",        "ironing",         "puffCloud",    "dropBoard",          "particlesToPadlock",
    "unlockPattern", "bead_0",     "bead_1",          "bead_2",       "bead_3",             "beadDelete_0",
    "beadDelete_1", "beadDelete_2", "beadDelete_3",   "kivoLogoSound",
};

std::string EffectAddress(const std::string& name) { return "Sounds/" + name; }

TEST_F(BuiltSounds, EveryAddressTheGameAsksForHoldsItsClip) {
    std::vector<Expected> expected(std::begin(kMusic), std::end(kMusic));
    expected.insert(expected.end(), std::begin(kAmbiences), std::end(kAmbiences));
    const std::vector<std::string> effects(std::begin(kEffects), std::end(kEffects));
    // A null address marks an effect, whose address is built from its name further down. The row
    // keeps a pointer into the strings of effects, so that vector must stay alive and unchanged
    // while expected is in use.
    for (const std::string& name : effects) expected.push_back({nullptr, name.c_str(), "clip"});
    for (const Expected& item : expected) {
        const std::string address = item.address != nullptr ? item.address : EffectAddress(item.clipName);
        const CatalogEntry* entry = catalog_->Find(address);
        ASSERT_NE(entry, nullptr) << address;
        EXPECT_EQ(entry->kind, item.kind) << address;
        EXPECT_EQ(std::filesystem::path(entry->file).stem(), item.clipName) << address;
        EXPECT_TRUE(FileExists(catalog_->PathOf(*entry))) << address;
    }
}

TEST_F(BuiltSounds, EverySoundIsGentleAndStartsAndEndsWithoutAClick) {
    ASSERT_FALSE(sounds_->empty());
    for (const auto& [address, sound] : *sounds_) {
        SCOPED_TRACE(address);
        // An assertion and not an expectation: the measurements below divide by the rate and read
        // samples near both ends, which a sound that failed to decode does not have.
        ASSERT_GT(sound.frames(), 0u);
        EXPECT_EQ(sound.rate, kRate);
        EXPECT_LT(PeakDb(sound), kMaxPeakDb);
        EXPECT_LT(HighBandDb(sound), kMaxHighBandDb);
        if (sound.loop) {
            // A loop is followed by itself, so its last frames are joined to its own first frames.
            EXPECT_TRUE(JoinsSmoothly(sound, sound));
        } else {
            // A one-shot sound is joined to silence, so a first sample far from zero shows up as a
            // step.
            EXPECT_TRUE(JoinsSmoothly(SilenceLike(sound), sound));
            // The intro hands over to the loop instead (below).
            if (address != "Music/BGM_menu_intro") {
                EXPECT_TRUE(JoinsSmoothly(sound, SilenceLike(sound)));
            }
        }
    }
}

TEST_F(BuiltSounds, EffectsAreShortAndTheLongerOnesStayWithinTheirRange) {
    struct Range {
        double shortest;
        double longest;
    };
    // Bounds in seconds, both inclusive. An effect not named here has to be shorter than 0.4 s, so
    // a new longer effect needs a row.
    const std::map<std::string, Range> longer = {
        {"fanfare", {1.0, 1.5}},  {"fanfareLong", {2.0, 3.0}}, {"kivoLogoSound", {1.5, 3.75}}, {"swipeBoards", {0.5, 2.0}},
        {"ironing", {0.8, 2.0}},  {"paper", {0.3, 1.0}},       {"pSEnter", {0.3, 1.0}},        {"pSExit", {0.3, 1.0}},
        {"unlockPattern", {0.5, 1.5}}, {"islandSelection", {0.2, 0.5}},
    };
    for (const char* name : kEffects) {
        const Sound& sound = Get(EffectAddress(name));
        const auto range = longer.find(name);
        if (range == longer.end()) {
            EXPECT_LT(sound.seconds(), 0.4) << name;
        } else {
            EXPECT_GE(sound.seconds(), range->second.shortest) << name;
            EXPECT_LE(sound.seconds(), range->second.longest) << name;
        }
    }
    // The ring's swoosh runs for as long as the ring turns.
    EXPECT_TRUE(Get(EffectAddress("swipeBoards")).loop);
}

TEST_F(BuiltSounds, AmbiencesAreStereoLoopsOfTwentyToFortySeconds) {
    for (const Expected& ambience : kAmbiences) {
        const Sound& sound = Get(ambience.address);
        EXPECT_TRUE(sound.loop) << ambience.address;
        EXPECT_EQ(sound.channels, 2) << ambience.address;
        EXPECT_GE(sound.seconds(), 20.0) << ambience.address;
        EXPECT_LE(sound.seconds(), 40.0) << ambience.address;
    }
}

TEST_F(BuiltSounds, TheMenuLoopTakesOverWhereTheIntroEnds) {
    const Sound& intro = Get("Music/BGM_menu_intro");
    const Sound& loop = Get("Music/BGM_menu_loop");
    // A missing intro has rate 0 and stops here, before the join check would read samples it does
    // not have. The tolerance of one frame below also counts on this rate.
    ASSERT_EQ(intro.rate, kRate);
    EXPECT_NEAR(intro.seconds(), kMenuLoopStart, 1.0 / kRate);
    EXPECT_EQ(loop.channels, intro.channels);
    EXPECT_TRUE(loop.loop);
    EXPECT_TRUE(JoinsSmoothly(intro, loop));
}

TEST_F(BuiltSounds, TheRotatingBeadSourcesSoundAtSlightlyDifferentPitches) {
    // Each set has four variants. With the first at 500 crossings per second, the others must lie
    // between 400 and 600, and any two must be more than 5 apart: near enough to be the same
    // sound, far enough apart to differ.
    for (const char* prefix : {"bead_", "beadDelete_"}) {
        std::vector<double> rates;
        for (int index = 0; index < 4; ++index) rates.push_back(CrossingsPerSecond(Get(EffectAddress(prefix + std::to_string(index)))));
        for (std::size_t a = 0; a < rates.size(); ++a) {
            EXPECT_NEAR(rates[a], rates[0], 0.2 * rates[0]) << prefix << a;
            // Starting b after a compares each pair once and leaves out comparing a variant with
            // itself.
            for (std::size_t b = a + 1; b < rates.size(); ++b) EXPECT_GT(std::abs(rates[a] - rates[b]), 0.01 * rates[0]) << prefix << a << b;
        }
    }
}

}  // namespace
}  // namespace kivo
