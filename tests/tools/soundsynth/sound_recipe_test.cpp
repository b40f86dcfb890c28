/*
 * Feeds short recipe texts to the parser and checks the voices or the error that come back; no
 * sound is rendered. Parse is the way in for recipes that must succeed, while the error table
 * calls ParseSoundRecipe itself because it wants the failure. Tests with included files first
 * write them to a temporary folder and pass its path as the folder to look in. Times are compared
 * in seconds and pitches in hertz, after beats, steps and scale degrees have been worked out.
 */
#include "tools/soundsynth/sound_recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/io/files.h"
#include "tests/engine/io/temporary_folder.h"

namespace kivo {
namespace {

constexpr const char* kHeader = "address Sounds/test\nkind clip\n";

SoundRecipe Parse(const std::string& text, const std::string& folder = ".") {
    Result<SoundRecipe> recipe = ParseSoundRecipe(text, "test.sound", folder);
    // An ASSERT macro leaves its function with a bare return, which does not compile where a
    // recipe is returned. A failure is therefore only recorded here, and the test goes on with
    // whatever value the result holds.
    EXPECT_TRUE(recipe.Ok()) << recipe.error;
    return recipe.value;
}

TEST(SoundPitch, ReadsHertzNotesAndDegreesOfTheMajorPentatonicScale) {
    struct Case {
        const char* text;
        double hertz;
    };
    // Degrees on a key of 200 Hz: steps of 0, 2, 4, 7 and 9 semitones, then the next octave.
    const Case cases[] = {{"440", 440.0},   {"A4", 440.0},          {"C4", 261.626},        {"C#5", 554.365},
                          {"Bb3", 233.082}, {"d0", 200.0},          {"d3", 299.661},        {"d5", 400.0},
                          {"d7", 503.968},  {"d-1", 168.179},       {"d-5", 100.0},         {"d-6", 84.090}};
    // Negative degrees count down through the scale: d-1 is the 9-semitone step an octave lower, 3
    // semitones below the key, so 200 * 2^(-3/12) = 168.179. Likewise d7 is degree 2 an octave up,
    // 4 + 12 = 16 semitones, which gives 503.968.
    for (const Case& c : cases) {
        const Result<double> pitch = ParsePitch(c.text, 200.0);
        ASSERT_TRUE(pitch.Ok()) << c.text << ": " << pitch.error;
        EXPECT_NEAR(pitch.value, c.hertz, 0.001) << c.text;
    }
    // Must be refused, not read in part: a note without its octave, a degree without its number, a
    // frequency that is not above zero, a number with letters after it.
    for (const char* bad : {"", "H4", "A", "C#", "d", "dx", "0", "-3", "440Hz"}) {
        EXPECT_FALSE(ParsePitch(bad, 200.0).Ok()) << bad;
    }
}

TEST(SoundRecipe, NotesBecomeVoicesAtTheirStepsInTheKey) {
    const SoundRecipe recipe = Parse(std::string(kHeader) +
                                     "beat 0.5\nkey C4\n"
                                     "instrument pluck tone freq 100>50 decay 0.2 sustain 0\n"
                                     "notes pluck at 1b step 0.5b octave 1 : 0 2*2 - 4,5 | -*2 3\n");
    // The row starts at 1b = 0.5 s. The note 2*2 starts one step later and takes two, the rest
    // then moves 4,5 to 1.5 where both sound together, the bar line takes no time, and the
    // two-step rest puts 3 at 2.25. Octave 1 doubles the key, so degree 0 is 523.251 Hz and not
    // 261.626.
    struct Expected {
        double at;
        double duration;
        double hertz;
    };
    // One step is a quarter second, each note lasts 0.9 of its steps.
    const Expected expected[] = {{0.5, 0.225, 523.251}, {0.75, 0.45, 659.255}, {1.5, 0.225, 880.0},
                                 {1.5, 0.225, 1046.502}, {2.25, 0.225, 783.991}};
    // Stops the test on a wrong count, because the loop reads expected by the voice's index.
    ASSERT_EQ(recipe.voices.size(), std::size(expected));
    for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
        const SoundVoice& voice = recipe.voices[i];
        EXPECT_NEAR(voice.at, expected[i].at, 1e-9) << i;
        EXPECT_NEAR(voice.duration, expected[i].duration, 1e-9) << i;
        EXPECT_NEAR(voice.frequency.from, expected[i].hertz, 0.001) << i;
        // The instrument's glide moves with the note: down an octave.
        EXPECT_NEAR(voice.frequency.to, expected[i].hertz / 2.0, 0.001) << i;
        // The decay does not stretch with the note: the two-step note has the instrument's 0.2 as
        // well.
        EXPECT_EQ(voice.decay, 0.2);
    }
}

TEST(SoundRecipe, RepeatsWrapInALoopAndScatteredCopiesVaryWithinTheirRanges) {
    const std::string text = std::string(kHeader) +
                             "length 4\nloop\n"
                             "tone at 2 dur 0.1 repeat 3 every 1.5\n"
                             "tone freq 100>150 dur 0.05 scatter 40 pick 300,600 gainvar 0.5 panvar 0.4\n";
    const SoundRecipe recipe = Parse(text);
    // 3 repeats and 40 scattered copies, in the order of their lines, so the scattered ones start
    // at index 3.
    ASSERT_EQ(recipe.voices.size(), 43u);
    EXPECT_EQ(recipe.voices[0].at, 2.0);
    EXPECT_EQ(recipe.voices[1].at, 3.5);
    EXPECT_EQ(recipe.voices[2].at, 1.0);  // 5 s in a 4 s loop
    bool bothPicked[2] = {false, false};
    for (std::size_t i = 3; i < recipe.voices.size(); ++i) {
        const SoundVoice& voice = recipe.voices[i];
        EXPECT_GE(voice.at, 0.0);
        EXPECT_LT(voice.at, 4.0);
        ASSERT_TRUE(voice.frequency.from == 300.0 || voice.frequency.from == 600.0) << voice.frequency.from;
        // The comparison is the index: 300 Hz marks slot 0 and 600 Hz slot 1.
        bothPicked[voice.frequency.from == 600.0] = true;
        // A picked pitch replaces the start of the glide and keeps its ratio of 150 / 100, so 300
        // ends at 450 and 600 at 900.
        EXPECT_DOUBLE_EQ(voice.frequency.to, voice.frequency.from * 1.5);
        EXPECT_GE(voice.gain, 0.5);
        EXPECT_LE(voice.gain, 1.0);
        EXPECT_LE(std::abs(voice.pan), 0.4);
    }
    EXPECT_TRUE(bothPicked[0] && bothPicked[1]);

    // Seeded: the same recipe always scatters the same way.
    const SoundRecipe again = Parse(text);
    for (std::size_t i = 0; i < recipe.voices.size(); ++i) {
        EXPECT_EQ(again.voices[i].at, recipe.voices[i].at);
        EXPECT_EQ(again.voices[i].seed, recipe.voices[i].seed);
    }
}

TEST(SoundRecipe, IncludedFilesShareInstrumentsAndTheirVoicesMoveByTheOffset) {
    TemporaryFolder folder;
    ASSERT_TRUE(CreateDirectory(folder / "parts").Ok());
    ASSERT_TRUE(WriteAllText(folder / "instruments.inc", "instrument blip tone freq 880 dur 0.05 gain 0.5\n").Ok());
    // The path counts from the file that holds the include, so this is the same instruments.inc
    // the recipe includes itself; reading it by both ways must not be an error.
    ASSERT_TRUE(WriteAllText(folder / "parts/body.inc", "include ../instruments.inc\nblip at 1\n").Ok());
    const SoundRecipe recipe = Parse(std::string(kHeader) +
                                         "include instruments.inc\n"
                                         "blip at 0.5 gain 0.25\n"
                                         "include parts/body.inc at 2\n",
                                     folder.path());
    ASSERT_EQ(recipe.voices.size(), 2u);
    EXPECT_EQ(recipe.voices[0].at, 0.5);
    EXPECT_EQ(recipe.voices[0].gain, 0.25);  // the line's own setting wins
    EXPECT_EQ(recipe.voices[0].frequency.from, 880.0);
    // 1 s in body.inc plus the 2 s of its include line.
    EXPECT_EQ(recipe.voices[1].at, 3.0);
    EXPECT_EQ(recipe.voices[1].gain, 0.5);
}

TEST(SoundRecipe, MistakesAreReportedWithTheirFileAndLine) {
    TemporaryFolder folder;
    ASSERT_TRUE(WriteAllText(folder / "bad.inc", "\n\ntone wave round\n").Ok());
    struct Case {
        std::string text;
        // A part of the message that must appear in it, not the whole message.
        std::string error;
    };
    const std::string header = kHeader;
    const Case cases[] = {
        {header + "tone gian 2\n", "test.sound:3: unknown parameter 'gian'"},
        {header + "bloop 1\n", "test.sound:3: unknown statement 'bloop'"},
        {header + "tone gain\n", "parameter 'gain' has no value"},
        {header + "tone color pink\n", "'color' is a noise parameter"},
        {header + "tone freq H9\n", "'H9' is not a pitch"},
        {header + "tone freq 30000\n", "is above"},
        {header + "tone attack 0\n", "'attack' must be at least"},
        {header + "tone scatter 3\n", "'scatter' needs 'over' or the sound's 'length'"},
        {header + "length 1\ntone at 2\n", "test.sound:4: the voice starts at 2"},
        {header + "tone\nlength 1\n", "test.sound:4: 'length' must come before the first voice"},
        {header + "length 1\nloop\nnoise dur full filter lowpass cutoff 100>200\n", "must be steady"},
        {header + "peak -3\n", "'peak' may be at most"},
        {header + "peak -9\nvolume -12\ntone\n", "test.sound: a recipe sets its 'peak' or its 'volume', not both"},
        {header + "notes nothing : 0\n", "unknown instrument 'nothing'"},
        {header + "instrument n tone\nnotes n : 0 x\n", "note 'x' is not a scale degree"},
        {header + "include missing.inc\n", "missing.inc"},
        {header + "include bad.inc\n", "bad.inc:3: 'round' is not one of saw, sine, square, triangle"},
        {"address Sounds/test\ntone\n", "test.sound: the recipe has no 'kind'"},
        {"address Music/x\nkind loopingSound\nlength 1\ntone\n", "a loopingSound must be a 'loop'"},
        {header, "the recipe has no voices"},
    };
    for (const Case& c : cases) {
        const Result<SoundRecipe> recipe = ParseSoundRecipe(c.text, "test.sound", folder.path());
        ASSERT_FALSE(recipe.Ok()) << c.text;
        EXPECT_NE(recipe.error.find(c.error), std::string::npos) << c.text << "\ngave: " << recipe.error;
    }
}

}  // namespace
}  // namespace kivo
