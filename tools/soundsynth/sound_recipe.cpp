/*
 * Turns the text of a sound recipe into a SoundRecipe: global settings plus a flat list of voices
 * with all times, pitches and random variations worked out. Lines take effect in order, since one
 * parser carries the beat, key, instruments and random state from line to line and through
 * includes. A voice line is split into key and value pairs, applied to a voice, and expanded into
 * copies that are varied, checked and appended. The first mistake throws with its file and line,
 * and the entry point turns that into a failed result.
 */
#include "tools/soundsynth/sound_recipe.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include "engine/io/files.h"
#include "tools/soundsynth/sound_dsp.h"

namespace kivo {
namespace {

// Stops a file that includes itself, directly or through others, from recursing without end.
constexpr int kMaxIncludeDepth = 8;
constexpr double kMinAttack = 0.001;  // a sharper start clicks
constexpr double kHighestFrequency = 16000.0;

// Thrown inside the parser only; ParseSoundRecipe turns it into a failed result.
struct RecipeError {
    std::string message;
};

using Params = std::vector<std::pair<std::string, std::string>>;

// The parameters stay as text and are read again at each use, so "dur 2b" or "freq d3" follows the
// beat and key in force where the instrument is played, not where it was defined.
struct Instrument {
    VoiceKind kind = VoiceKind::Tone;
    Params params;
};

// How one line becomes several voices.
struct Expansion {
    int repeat = 1;
    // Seconds from one repeat's start to the next. At 0 the repeats start together.
    double every = 0.0;
    // Number of random start times; 0 turns scattering off. Scatter and repeat multiply: scatter 3
    // with repeat 2 makes 6 voices.
    int scatter = 0;
    double over = -1.0;  // negative: to the end of the sound
    std::vector<double> pick;
    // The largest share of the gain that may be taken away; variation makes a voice quieter, never
    // louder.
    double gainVariation = 0.0;
    double panVariation = 0.0;
    double detuneCents = 0.0;
};

struct NoteSettings {
    // Seconds per note of length 1. Build sets it to half a beat before any parameter is applied.
    double step = 0.0;
    int octave = 0;
    // The share of a note's time that it is held: at 0.9 a 0.25 s step gives a duration of 0.225
    // s.
    double legato = 0.9;
};

// The glide moved to start at frequency, keeping its interval ("freq 400>330" played on d3).
Glide Retuned(const Glide& glide, double frequency) { return {frequency, frequency * glide.to / glide.from}; }

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

// Keeps empty parts, so "0,,2" gives three parts and "2*" gives two. The number parsers then
// reject the empty one, where skipping it would hide a typing mistake. The result has at least one
// part, even for empty text.
std::vector<std::string> SplitOn(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A '#' that starts a word begins a comment; inside a word it is a sharp ("C#5").
std::string_view StripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    }
    return line;
}

// The whole text must be a number: "12x" fails because parsing stops before the end. from_chars
// ignores the locale and takes no leading '+'. It does accept "inf" and "nan", which the finite
// test turns away.
bool ParseDouble(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end && std::isfinite(value);
}

bool ParseInteger(std::string_view text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && next == end;
}

// Short numbers for messages: "0.001", "16000".
std::string Format(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// Gives a recipe its starting random seed from its name, so it varies the same way on each run
// without a 'seed' line.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}

// Semitones above the key for the five notes of the major pentatonic scale.
constexpr std::array<int, 5> kPentatonicSteps = {0, 2, 4, 7, 9};

double DegreeFrequency(long long degree, double keyFrequency) {
    // Division rounded down, so that step stays within 0 to 4 below the key too. Degree -1 gives
    // octave -1 and step 4: -12 + 9 = -3 semitones. Plain division would give octave 0 and a
    // negative index.
    const long long octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
    const long long step = degree - octave * 5;
    const double semitones = 12.0 * static_cast<double>(octave) + kPentatonicSteps[static_cast<std::size_t>(step)];
    return keyFrequency * std::exp2(semitones / 12.0);
}

std::optional<double> NoteFrequency(std::string_view text) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    // Letters must be upper case, which keeps the note "D3" apart from the scale degree "d3".
    if (text.size() < 2 || !kLetters.contains(text[0])) return std::nullopt;
    int semitone = kLetters.at(text[0]);
    std::string_view rest = text.substr(1);
    if (rest[0] == '#' || rest[0] == 'b') {
        // May leave the octave, which the sum below absorbs: "Cb4" becomes -1 and so MIDI note 59,
        // the same as B3.
        semitone += rest[0] == '#' ? 1 : -1;
        rest = rest.substr(1);
    }
    long long octave = 0;
    // Also catches text that ends after the accidental, such as "C#", because an empty octave is
    // not an integer.
    if (!ParseInteger(rest, octave) || octave < 0 || octave > 9) return std::nullopt;
    // MIDI numbering, with C4 at 60 and A4 at 69. C4 then lies 9 semitones below 440 Hz, at about
    // 261.63 Hz.
    const double midi = 12.0 * static_cast<double>(octave + 1) + semitone;
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// Holds what must survive from one line to the next. Use one parser per recipe: ParseText for the
// main text, which calls itself for includes, then Finish for the rules that can be judged only at
// the end. Voices go straight into the caller's recipe, so after an error it is left partly
// filled.
class Parser {
public:
    Parser(SoundRecipe& recipe, std::uint64_t seed) : recipe_(recipe), random_(seed) {}

    // Offset is the time added to voices from this text, and folder is where its own includes are
    // looked up. Both change with each nested include.
    void ParseText(std::string_view text, const std::string& name, const std::string& folder, double offset,
                   int depth) {
        std::size_t lineNumber = 0;
        std::size_t start = 0;
        while (start <= text.size()) {
            // The last line needs no newline: find then returns npos, and the minimum turns that
            // into the text's end. The next start lies past the size and ends the loop.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++lineNumber;
            where_ = name + ":" + std::to_string(lineNumber);
            std::string_view line = StripComment(text.substr(start, end - start));
            // Files with Windows line endings leave a carriage return here. Where a comment was
            // stripped, it went with the comment.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ParseLine(line, folder, offset, depth);
            start = end + 1;
        }
    }

    void Finish(const std::string& name) {
        where_ = name;
        if (recipe_.address.empty()) Fail("the recipe has no 'address'");
        if (recipe_.kind.empty()) Fail("the recipe has no 'kind'");
        if (recipe_.voices.empty()) Fail("the recipe has no voices");
        if (recipe_.kind == "loopingSound" && !recipe_.loop) Fail("a loopingSound must be a 'loop'");
        // The peak level has no "unset" state of its own here, hence the separate flag.
        if (peakSet_ && recipe_.volumeDb) Fail("a recipe sets its 'peak' or its 'volume', not both");
    }

private:
    [[noreturn]] void Fail(const std::string& message) const { throw RecipeError{where_ + ": " + message}; }

    // The colon separates a phrase's settings from its notes. Other keywords are tried in a fixed
    // order: built-in statements with voices or files first, then defined instruments, and
    // settings last, where an unknown word ends in an error.
    void ParseLine(std::string_view line, const std::string& folder, double offset, int depth) {
        const std::size_t colon = line.find(':');
        std::vector<std::string> words = SplitWords(line.substr(0, colon));
        if (words.empty()) {
            if (colon != std::string_view::npos) Fail("':' without a statement before it");
            return;
        }
        const std::string keyword = words[0];
        const std::vector<std::string> args(words.begin() + 1, words.end());
        if (keyword == "notes") {
            if (colon == std::string_view::npos) Fail("'notes' needs ':' before its notes");
            Notes(args, SplitWords(line.substr(colon + 1)), offset);
            return;
        }
        if (colon != std::string_view::npos) Fail("only 'notes' lines take ':'");
        if (keyword == "include") {
            Include(args, folder, offset, depth);
        } else if (keyword == "instrument") {
            DefineInstrument(args);
        } else if (keyword == "tone" || keyword == "noise") {
            const VoiceKind kind = keyword == "tone" ? VoiceKind::Tone : VoiceKind::Noise;
            AddVoices(kind, {}, Pairs(args), offset);
        } else if (const auto instrument = instruments_.find(keyword); instrument != instruments_.end()) {
            AddVoices(instrument->second.kind, instrument->second.params, Pairs(args), offset);
        } else {
            Setting(keyword, args);
        }
    }

    void Setting(const std::string& keyword, const std::vector<std::string>& args) {
        // Checks the argument count only when a setting asks for its value, so settings with none
        // or two can share the function.
        const auto single = [&]() -> const std::string& {
            if (args.size() != 1) Fail("'" + keyword + "' takes one value");
            return args[0];
        };
        if (keyword == "address") {
            recipe_.address = single();
        } else if (keyword == "kind") {
            static const std::set<std::string> kKinds = {"clip", "sound", "loopingSound"};
            if (!kKinds.contains(single())) Fail("unknown kind '" + args[0] + "' (clip, sound or loopingSound)");
            recipe_.kind = args[0];
        } else if (keyword == "length") {
            BeforeVoices(keyword);
            recipe_.length = Time(single());
            if (recipe_.length <= 0.0) Fail("'length' must be positive");
        } else if (keyword == "loop") {
            BeforeVoices(keyword);
            if (!args.empty()) Fail("'loop' takes no value");
            // Together with the check above, this means a looping recipe has a positive length,
            // which the wrapping in AddVariation divides by.
            if (recipe_.length <= 0.0) Fail("a loop needs its 'length' first");
            recipe_.loop = true;
        } else if (keyword == "channels") {
            const double channels = Number(single());
            if (channels != 1.0 && channels != 2.0) Fail("'channels' is 1 or 2");
            recipe_.channels = static_cast<int>(channels);
        } else if (keyword == "peak") {
            recipe_.peakDb = Number(single());
            if (recipe_.peakDb > kMaxSoundPeakDb) Fail("'peak' may be at most " + Format(kMaxSoundPeakDb) + " dB");
            peakSet_ = true;
        } else if (keyword == "volume") {
            recipe_.volumeDb = Number(single());
        } else if (keyword == "seed") {
            long long seed = 0;
            if (!ParseInteger(single(), seed)) Fail("'seed' takes an integer");
            // Restarts the random sequence from here on; voices already added keep what they drew.
            random_ = SoundRandom(static_cast<std::uint64_t>(seed));
        } else if (keyword == "beat") {
            // Affects later lines only. Times in beats were turned into seconds when their line
            // was read.
            beat_ = Number(single());
            if (beat_ <= 0.0) Fail("'beat' must be positive");
        } else if (keyword == "key") {
            // The new key may be given relative to the current one: from C4, "key d2" moves it up
            // 4 semitones to E4.
            key_ = Pitch(single());
        } else if (keyword == "lowpass") {
            recipe_.lowpass = Hertz(single());
        } else if (keyword == "reverb") {
            if (args.size() != 2) Fail("'reverb' takes a size and a mix, both 0 … 1");
            recipe_.reverbSize = Fraction(args[0]);
            recipe_.reverbMix = Fraction(args[1]);
        } else {
            Fail("unknown statement '" + keyword + "'");
        }
    }

    // Voices are checked against the length, and wrapped into a loop, at the moment they are
    // added. A later change would leave the earlier ones placed by the old values.
    void BeforeVoices(const std::string& keyword) const {
        if (!recipe_.voices.empty()) Fail("'" + keyword + "' must come before the first voice");
    }

    void Include(const std::vector<std::string>& args, const std::string& folder, double offset, int depth) {
        if (args.size() != 1 && !(args.size() == 3 && args[1] == "at")) Fail("'include FILE' or 'include FILE at TIME'");
        if (depth >= kMaxIncludeDepth) Fail("includes nest deeper than " + std::to_string(kMaxIncludeDepth));
        // Read before the included text, so a 'beat' inside that file cannot change where it is
        // placed.
        const double shift = args.size() == 3 ? Time(args[2]) : 0.0;
        // Relative to the folder of the including file, not to the working directory.
        const std::filesystem::path path = std::filesystem::path(folder) / args[0];
        Result<std::string> text = ReadAllText(path.string());
        if (!text.Ok()) Fail(text.error);
        const std::string where = where_;
        // The same parser reads the file, so its instruments, beat, key, seed and recipe settings
        // stay in force after the include. Shifts add up: a file placed at 2 s that includes
        // another at 1 s puts the inner voices 3 s later.
        ParseText(text.value, path.string(), path.parent_path().string(), offset + shift, depth + 1);
        where_ = where;
    }

    void DefineInstrument(const std::vector<std::string>& args) {
        if (args.size() < 2 || (args[1] != "tone" && args[1] != "noise")) Fail("'instrument NAME tone|noise …'");
        // Must list each keyword of ParseLine and Setting. Instruments are looked up before
        // settings, so one named "beat" would otherwise hide that statement.
        static const std::set<std::string> kReserved = {
            "address", "kind", "length", "loop", "channels", "peak", "volume", "seed", "beat",
            "key", "lowpass", "reverb", "include", "instrument", "tone", "noise", "notes"};
        if (kReserved.contains(args[0])) Fail("'" + args[0] + "' is a statement, not an instrument name");
        Instrument instrument{args[1] == "tone" ? VoiceKind::Tone : VoiceKind::Noise,
                              Pairs(std::vector<std::string>(args.begin() + 2, args.end()))};
        // Checked now, so a mistake is reported where it was made.
        SoundVoice probe;
        probe.kind = instrument.kind;
        Expansion expansion;
        NoteSettings notes;
        // The results are thrown away; only the errors matter. Parameters are tried on a voice of
        // the right kind, since that decides which ones are allowed.
        for (const auto& [key, value] : instrument.params) Apply(probe, expansion, notes, key, value);
        // Defining a name again replaces the instrument for the lines that follow.
        instruments_[args[0]] = std::move(instrument);
    }

    Params Pairs(const std::vector<std::string>& words) const {
        if (words.size() % 2 != 0) Fail("parameter '" + words.back() + "' has no value");
        Params params;
        for (std::size_t i = 0; i < words.size(); i += 2) params.emplace_back(words[i], words[i + 1]);
        return params;
    }

    struct Line {
        SoundVoice voice;
        Expansion expansion;
        NoteSettings notes;
    };

    // Turns one line's parameters into a voice and its expansion without adding anything to the
    // recipe.
    Line Build(VoiceKind kind, const Params& inherited, const Params& own) const {
        Line line;
        line.voice.kind = kind;
        line.notes.step = 0.5 * beat_;
        // The instrument's parameters come first, so the line's own values override them. Within a
        // list, a key given twice keeps its last value.
        for (const Params* params : {&inherited, &own}) {
            for (const auto& [key, value] : *params) Apply(line.voice, line.expansion, line.notes, key, value);
        }
        return line;
    }

    void AddVoices(VoiceKind kind, const Params& inherited, const Params& own, double offset) {
        Line line = Build(kind, inherited, own);
        line.voice.at += offset;
        Expand(line.voice, line.expansion);
    }

    // Lays out a phrase from left to right. With a step of 0.25 s, "0 2*2 - 4" starts notes at 0,
    // 0.25 and 1.0 s: the second takes two steps, and the rest moves time on without a sound.
    void Notes(const std::vector<std::string>& args, const std::vector<std::string>& tokens, double offset) {
        if (args.empty()) Fail("'notes' needs an instrument");
        const auto instrument = instruments_.find(args[0]);
        if (instrument == instruments_.end()) Fail("unknown instrument '" + args[0] + "'");
        if (instrument->second.kind != VoiceKind::Tone) Fail("'notes' needs a tone instrument");
        Line line = Build(VoiceKind::Tone, instrument->second.params,
                          Pairs(std::vector<std::string>(args.begin() + 1, args.end())));
        line.voice.at += offset;
        std::vector<SoundVoice> phrase;
        double position = 0.0;
        for (const std::string& token : tokens) {
            // Bar lines are for the reader and take no time.
            if (token == "|") continue;
            const std::vector<std::string> parts = SplitOn(token, '*');
            if (parts.size() > 2) Fail("note '" + token + "' has more than one '*'");
            double steps = 1.0;
            if (parts.size() == 2 && (!ParseDouble(parts[1], steps) || steps <= 0.0)) {
                Fail("note '" + token + "' needs a positive length after '*'");
            }
            if (parts[0] != "-") {
                // The notes of a chord share one start, since position moves on only after the
                // whole token.
                for (const std::string& degreeText : SplitOn(parts[0], ',')) {
                    long long degree = 0;
                    if (!ParseInteger(degreeText, degree) || std::abs(degree) > 40) {
                        Fail("note '" + token + "' is not a scale degree, a chord (0,2,4) or a rest (-)");
                    }
                    SoundVoice note = line.voice;
                    note.at += position * line.notes.step;
                    note.duration = steps * line.notes.step * line.notes.legato;
                    // An octave is five degrees. In C4 with "octave 1", degree 0 becomes 5 and
                    // sounds at about 523.25 Hz. The instrument's glide is carried along by its
                    // ratio.
                    note.frequency = Retuned(line.voice.frequency, DegreeFrequency(degree + 5LL * line.notes.octave, key_));
                    phrase.push_back(note);
                }
            }
            position += steps;
        }
        if (phrase.empty()) Fail("'notes' without a note");
        // Repeat and scatter apply to each note by itself: "repeat 2 every 4" plays the phrase
        // again 4 s later, while scatter draws separate times for the notes of a chord.
        for (const SoundVoice& note : phrase) Expand(note, line.expansion);
    }

    // Scattered copies each start a run of repeats; every voice draws its own variations.
    void Expand(const SoundVoice& base, const Expansion& expansion) {
        // Without either there is no window to draw start times from.
        if (expansion.scatter > 0 && expansion.over < 0.0 && recipe_.length <= 0.0) {
            Fail("'scatter' needs 'over' or the sound's 'length'");
        }
        // The window begins at the voice's own start. At 1 s in a sound of 4 s it is 3 s long, so
        // scattered copies start from 1 s up to but not including 4 s.
        const double over = expansion.over >= 0.0 ? expansion.over : recipe_.length - base.at;
        for (int scattered = 0; scattered < std::max(expansion.scatter, 1); ++scattered) {
            const double start = expansion.scatter > 0 ? base.at + random_.Uniform() * over : base.at;
            for (int repeat = 0; repeat < expansion.repeat; ++repeat) {
                AddVariation(base, expansion, start + repeat * expansion.every);
            }
        }
    }

    // The order and number of draws decide what later voices get. Pick and detune draw only when
    // used, gain, pan and seed for each voice, so adding "detune" to one line also changes the
    // variations of the lines after it.
    void AddVariation(const SoundVoice& base, const Expansion& expansion, double at) {
        SoundVoice voice = base;
        // In a loop, a run that goes past the end carries on from the start.
        voice.at = recipe_.loop ? std::fmod(at, recipe_.length) : at;
        if (!expansion.pick.empty()) {
            // The pitch replaces the start of the glide and keeps its interval, so picked notes
            // still bend as the voice was written to.
            voice.frequency = Retuned(base.frequency, expansion.pick[random_.Next() % expansion.pick.size()]);
        }
        if (expansion.detuneCents > 0.0) {
            // 1200 cents make an octave. "detune 10" gives a factor between about 0.994 and 1.006,
            // applied to both ends so that the glide keeps its interval.
            const double factor = std::exp2(random_.Signed() * expansion.detuneCents / 1200.0);
            voice.frequency = {voice.frequency.from * factor, voice.frequency.to * factor};
        }
        voice.gain *= 1.0 - expansion.gainVariation * random_.Uniform();
        // Clamped because the variation may push a voice near one side beyond the valid range.
        voice.pan = std::clamp(voice.pan + expansion.panVariation * random_.Signed(), -1.0, 1.0);
        // Each copy gets its own seed, even where nothing else about it varies.
        voice.seed = random_.Next();
        Check(voice);
        recipe_.voices.push_back(voice);
    }

    // Runs on the finished voice, after offsets, scattering and wrapping, because only then is its
    // real start known. Without a length there is no end to test against.
    void Check(const SoundVoice& voice) const {
        if (voice.at < 0.0) Fail("the voice starts before the sound");
        if (recipe_.length > 0.0 && voice.at >= recipe_.length) {
            Fail("the voice starts at " + Format(voice.at) + " s, after the sound's end");
        }
        if (voice.spansSound) {
            if (recipe_.length <= 0.0) Fail("'dur full' needs the sound's 'length'");
            // Anything that changes over the voice would not meet itself at the loop's seam.
            if (recipe_.loop && (!voice.frequency.Constant() || !voice.cutoff.Constant() || voice.decay > 0.0 ||
                                 voice.fmDecay > 0.0 || voice.vibratoDepth > 0.0)) {
                Fail("a voice spanning a loop must be steady: no glide, decay, fmdecay or vibrato");
            }
        }
        // Tested here and not in Apply, so that the voice's default attack is covered as well.
        if (voice.attack < kMinAttack) Fail("'attack' must be at least " + Format(kMinAttack) + " s");
    }

    // Sets the one field that a key names and checks its range; rules that involve several fields
    // are left to Check. The voice's kind must be set beforehand. As it changes nothing in the
    // parser, DefineInstrument can use it for a trial run.
    void Apply(SoundVoice& voice, Expansion& expansion, NoteSettings& notes, const std::string& key,
               const std::string& value) const {
        const bool tone = voice.kind == VoiceKind::Tone;
        const auto only = [&](bool allowed, const char* what) {
            if (!allowed) Fail("'" + key + "' is a " + what + " parameter");
        };
        if (key == "at") {
            voice.at = Time(value);
        } else if (key == "dur") {
            // Written either way, so a line's "dur 2" cancels an inherited "dur full".
            voice.spansSound = value == "full";
            if (!voice.spansSound) voice.duration = PositiveTime(value);
        } else if (key == "attack") {
            voice.attack = Time(value);
        } else if (key == "decay") {
            voice.decay = Time(value);
        } else if (key == "sustain") {
            voice.sustain = Fraction(value);
        } else if (key == "release") {
            voice.release = Time(value);
        } else if (key == "gain") {
            voice.gain = NonNegative(value);
        } else if (key == "pan") {
            voice.pan = Number(value);
            if (std::abs(voice.pan) > 1.0) Fail("'pan' is between -1 and 1");
        } else if (key == "tremolo") {
            voice.tremoloRate = NonNegative(value);
        } else if (key == "tremdepth") {
            voice.tremoloDepth = Fraction(value);
        } else if (key == "wave") {
            only(tone, "tone");
            static const std::map<std::string, SoundWave> kWaves = {{"sine", SoundWave::Sine},
                                                                    {"triangle", SoundWave::Triangle},
                                                                    {"square", SoundWave::Square},
                                                                    {"saw", SoundWave::Saw}};
            voice.wave = Choice(kWaves, value);
        } else if (key == "freq") {
            only(tone, "tone");
            voice.frequency = GlideOf(value, [this](const std::string& text) { return Pitch(text); });
        } else if (key == "fm") {
            only(tone, "tone");
            voice.fmRatio = NonNegative(value);
        } else if (key == "index") {
            only(tone, "tone");
            voice.fmIndex = NonNegative(value);
        } else if (key == "fmdecay") {
            only(tone, "tone");
            voice.fmDecay = Time(value);
        } else if (key == "vibrato") {
            only(tone, "tone");
            voice.vibratoRate = NonNegative(value);
        } else if (key == "vibdepth") {
            only(tone, "tone");
            voice.vibratoDepth = NonNegative(value);
        } else if (key == "color") {
            only(!tone, "noise");
            static const std::map<std::string, NoiseColor> kColors = {
                {"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}};
            voice.color = Choice(kColors, value);
        } else if (key == "filter") {
            only(!tone, "noise");
            static const std::map<std::string, NoiseFilter> kFilters = {{"none", NoiseFilter::None},
                                                                        {"lowpass", NoiseFilter::Lowpass},
                                                                        {"highpass", NoiseFilter::Highpass},
                                                                        {"bandpass", NoiseFilter::Bandpass}};
            voice.filter = Choice(kFilters, value);
        } else if (key == "cutoff") {
            only(!tone, "noise");
            voice.cutoff = GlideOf(value, [this](const std::string& text) { return Hertz(text); });
        } else if (key == "q") {
            only(!tone, "noise");
            voice.resonance = Number(value);
            if (voice.resonance < 0.1 || voice.resonance > 20.0) Fail("'q' is between 0.1 and 20");
        } else if (key == "wobble") {
            only(!tone, "noise");
            voice.wobbleRate = NonNegative(value);
        } else if (key == "wobdepth") {
            only(!tone, "noise");
            voice.wobbleDepth = NonNegative(value);
        } else if (key == "grains") {
            only(!tone, "noise");
            voice.grainRate = NonNegative(value);
        } else if (key == "grainlen") {
            only(!tone, "noise");
            voice.grainLength = PositiveTime(value);
        } else if (key == "repeat" || key == "scatter") {
            long long count = 0;
            if (!ParseInteger(value, count) || count < 1 || count > 10000) Fail("'" + key + "' takes 1 … 10000");
            (key == "repeat" ? expansion.repeat : expansion.scatter) = static_cast<int>(count);
        } else if (key == "every") {
            expansion.every = PositiveTime(value);
        } else if (key == "over") {
            expansion.over = PositiveTime(value);
        } else if (key == "pick") {
            only(tone, "tone");
            // A line's list replaces the one inherited from its instrument instead of adding to
            // it.
            expansion.pick.clear();
            for (const std::string& pitch : SplitOn(value, ',')) expansion.pick.push_back(Pitch(pitch));
        } else if (key == "gainvar") {
            expansion.gainVariation = Fraction(value);
        } else if (key == "panvar") {
            expansion.panVariation = NonNegative(value);
        } else if (key == "detune") {
            only(tone, "tone");
            expansion.detuneCents = NonNegative(value);
        } else if (key == "step") {
            notes.step = PositiveTime(value);
        } else if (key == "octave") {
            long long octave = 0;
            if (!ParseInteger(value, octave) || std::abs(octave) > 4) Fail("'octave' takes -4 … 4");
            notes.octave = static_cast<int>(octave);
        } else if (key == "legato") {
            notes.legato = Fraction(value);
            if (notes.legato <= 0.0) Fail("'legato' must be above 0");
        } else {
            Fail("unknown parameter '" + key + "'");
        }
    }

    template <class T>
    T Choice(const std::map<std::string, T>& choices, const std::string& value) const {
        const auto found = choices.find(value);
        if (found != choices.end()) return found->second;
        std::string names;
        // The map is sorted, so the names come out alphabetically: "saw, sine, square, triangle".
        for (const auto& [name, unused] : choices) names += (names.empty() ? "" : ", ") + name;
        Fail("'" + value + "' is not one of " + names);
    }

    template <class ParseOne>
    Glide GlideOf(const std::string& value, ParseOne parseOne) const {
        const std::vector<std::string> ends = SplitOn(value, '>');
        if (ends.size() > 2) Fail("'" + value + "' glides between two values at most");
        const double from = parseOne(ends[0]);
        // A single value becomes a glide with equal ends, which is how a steady pitch or cutoff is
        // expressed.
        return {from, ends.size() == 2 ? parseOne(ends[1]) : from};
    }

    double Number(const std::string& text) const {
        double value = 0.0;
        if (!ParseDouble(text, value)) Fail("'" + text + "' is not a number");
        return value;
    }

    double NonNegative(const std::string& text) const {
        const double value = Number(text);
        if (value < 0.0) Fail("'" + text + "' must not be negative");
        return value;
    }

    double Fraction(const std::string& text) const {
        const double value = Number(text);
        if (value < 0.0 || value > 1.0) Fail("'" + text + "' must be between 0 and 1");
        return value;
    }

    // Seconds, or beats with a 'b' after the number ("4b").
    double Time(const std::string& text) const {
        // With the default beat of 0.5 s, "4b" is 2 s. The suffix has to be cut off first, since a
        // number must use up its whole text.
        const bool beats = !text.empty() && text.back() == 'b';
        const double value = Number(beats ? text.substr(0, text.size() - 1) : text);
        if (value < 0.0) Fail("the time '" + text + "' is negative");
        return beats ? value * beat_ : value;
    }

    double PositiveTime(const std::string& text) const {
        const double value = Time(text);
        if (value <= 0.0) Fail("the time '" + text + "' must be above 0");
        return value;
    }

    // Goes through Pitch, so a filter cutoff may also be written as a note or a scale degree.
    double Hertz(const std::string& text) const {
        const double value = Pitch(text);
        if (value < 10.0) Fail("'" + text + "' is below 10 Hz");
        return value;
    }

    // Scale degrees are read against the key in force at this line.
    double Pitch(const std::string& text) const {
        Result<double> pitch = ParsePitch(text, key_);
        if (!pitch.Ok()) Fail(pitch.error);
        if (pitch.value > kHighestFrequency) Fail("'" + text + "' is above " + Format(kHighestFrequency) + " Hz");
        return pitch.value;
    }

    SoundRecipe& recipe_;
    SoundRandom random_;
    std::map<std::string, Instrument> instruments_;
    // Seconds per beat, so 120 beats a minute until a 'beat' line changes it.
    double beat_ = 0.5;
    double key_ = 261.6255653005986;  // C4
    // File and line put in front of error messages. ParseText moves it on with each line, and
    // Finish sets it to the file alone.
    std::string where_;
    bool peakSet_ = false;
};

}  // namespace

// Tries a plain frequency, then a scale degree, then a note name. A number that is zero or
// negative fails at once, with a message that fits better than "not a pitch".
Result<double> ParsePitch(std::string_view text, double keyFrequency) {
    const std::string quoted = std::string("'").append(text).append("'");
    double value = 0.0;
    if (ParseDouble(text, value)) {
        if (value <= 0.0) return Result<double>::Failure("the frequency " + quoted + " must be above 0");
        return Result<double>::Success(value);
    }
    long long degree = 0;
    // The limit of 40 degrees is eight octaves either way from the key. A degree beyond it falls
    // through to the general error.
    if (text.size() > 1 && text[0] == 'd' && ParseInteger(text.substr(1), degree) && std::abs(degree) <= 40) {
        return Result<double>::Success(DegreeFrequency(degree, keyFrequency));
    }
    if (const std::optional<double> note = NoteFrequency(text)) return Result<double>::Success(*note);
    return Result<double>::Failure(quoted + " is not a pitch (440, A4, C#5, d3)");
}

Result<SoundRecipe> ParseSoundRecipe(std::string_view text, const std::string& name, const std::string& folder) {
    SoundRecipe recipe;
    try {
        // Seeded by the file name without folder or extension: moving a recipe keeps its
        // variations, while renaming it changes them.
        Parser parser(recipe, HashName(std::filesystem::path(name).stem().string()));
        parser.ParseText(text, name, folder, 0.0, 0);
        parser.Finish(name);
    } catch (const RecipeError& error) {
        // The half-filled recipe is dropped, so callers get a complete one or an error.
        return Result<SoundRecipe>::Failure(error.message);
    }
    return Result<SoundRecipe>::Success(std::move(recipe));
}

Result<SoundRecipe> ReadSoundRecipe(const std::string& path) {
    Result<std::string> text = ReadAllText(path);
    if (!text.Ok()) return Result<SoundRecipe>::Failure(text.error);
    // The path serves three purposes: it names the recipe in messages, gives the default seed, and
    // its folder is where includes are looked up.
    return ParseSoundRecipe(text.value, path, std::filesystem::path(path).parent_path().string());
}

}  // namespace kivo
