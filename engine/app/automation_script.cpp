/*
 * Turns the text of an automation script into a list of commands, one for each line that is not
 * blank or a comment. A line is split into words, LineReader hands these out in order and checks
 * them, and ParseCommand picks the verb from the first word and reads the arguments that verb
 * takes. A mistake at any depth throws a LineError, which the loop over the lines catches. One bad
 * line therefore rejects the whole script, and the result then holds its number and message but no
 * commands.
 */
#include "engine/app/automation_script.h"

#include <charconv>
#include <cmath>

#include "engine/app/quoted.h"
#include "engine/input/touch_tracker.h"

namespace kivo {
namespace {

// Thrown inside the parser only, to leave a line with its message.
struct LineError {
    // Does not name the line; ParseAutomationScript reports its number separately.
    std::string message;
};

// Quotes may open and close within a word and keep blanks in it, so `log "a b"` is two words. A
// pair of quotes with nothing inside still makes a word, an empty one.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // '#' opens a comment only where a word would begin: `a#b` is a single word, and a quoted
        // "#1" is kept.
        if (i == line.size() || line[i] == '#') return words;
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) break;
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                // Inside quotes a backslash escapes only a quote or another backslash. Elsewhere
                // it stands for itself, so an unquoted C:\shots comes through unchanged.
                word += line[++i];
            } else {
                word += c;
            }
        }
        if (quoted) throw LineError{"a quote is not closed"};
        words.push_back(std::move(word));
    }
}

// The whole text must be a number, so "1.5s" is refused, and the finite check turns away "inf" and
// "nan", which from_chars accepts. `value` may have been written even when the result is false.
bool ParseNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

// Walks the words of one line.
class LineReader {
public:
    // Needs at least one word, since the command is read from the first without a check.
    explicit LineReader(std::vector<std::string> words) : words_(std::move(words)) {}

    const std::string& command() const { return words_[0]; }
    bool AtEnd() const { return next_ == words_.size(); }

    // Hands out the next word and moves on. `what` names the argument for the message, as in "tap:
    // a point is missing". The reference points into the reader and lives as long as it does.
    const std::string& Word(std::string_view what) {
        if (AtEnd()) throw LineError{Usage() + ": " + std::string(what) + " is missing"};
        return words_[next_++];
    }

    std::string Text(std::string_view what) {
        const std::string& word = Word(what);
        // An empty text would be found in every log line, so `expect log ""` would prove next to
        // nothing.
        if (word.empty()) throw LineError{Usage() + ": " + std::string(what) + " is empty"};
        return word;
    }

    double Seconds(std::string_view what, bool zeroAllowed) {
        const std::string& word = Word(what);
        double value = 0.0;
        // `wait 0` and `drag` with 0 seconds are allowed, while a timeout must leave some time.
        if (!ParseNumber(word, value) || value < 0.0 || (!zeroAllowed && value == 0.0)) {
            throw LineError{Usage() + ": " + std::string(what) + " must be a number of seconds" +
                            (zeroAllowed ? "" : " above 0") + ", not " + Quoted(word)};
        }
        return value;
    }

    int Whole(std::string_view what, int largest) {
        const std::string& word = Word(what);
        int value = 0;
        const char* end = word.data() + word.size();
        auto [stop, error] = std::from_chars(word.data(), end, value);
        // "2.0" stops at the point and is refused, and a number too large for an int comes back as
        // an error instead of wrapping around. `largest` itself is allowed.
        if (error != std::errc() || stop != end || value < 0 || value > largest) {
            throw LineError{Usage() + ": " + std::string(what) + " must be a whole number from 0 to " +
                            std::to_string(largest) + ", not " + Quoted(word)};
        }
        return value;
    }

    // Takes one word, or two for a pixel position. The order of the tests matters: '@' comes
    // first, so "@a:b" is an object named "a:b", and "3:1" is no number as a whole and goes on to
    // the resolver form.
    ScriptPoint Point() {
        ScriptPoint point;
        const std::string& first = Word("a point");
        point.text = first;
        double x = 0.0;
        if (first.starts_with('@')) {
            point.kind = ScriptPoint::Kind::Object;
            point.name = first.substr(1);
            if (point.name.empty()) throw LineError{Usage() + ": \"@\" needs an object's name or path"};
        } else if (ParseNumber(first, x)) {
            const std::string& second = Word("the point's Y");
            double y = 0.0;
            if (!ParseNumber(second, y)) throw LineError{Usage() + ": the point's Y must be a number, not " + Quoted(second)};
            point.kind = ScriptPoint::Kind::Pixels;
            point.pixels = Vec2(static_cast<float>(x), static_cast<float>(y));
            // Messages show the point as it was written, so both words are kept.
            point.text += " " + second;
        } else if (const auto colon = first.find(':'); colon != std::string::npos && colon > 0) {
            point.kind = ScriptPoint::Kind::Resolver;
            // Only the first colon splits: "peg:3" gives "peg" and "3", "a:b:c" gives "a" and
            // "b:c". The name cannot be empty, but the argument can, and is left to the resolver
            // to judge.
            point.name = first.substr(0, colon);
            point.argument = first.substr(colon + 1);
        } else {
            throw LineError{Usage() + ": " + Quoted(first) + " is not a point (X Y, @NAME or NAME:ARGUMENT)"};
        }
        return point;
    }

    void End() {
        // Leftover words are an error, so a stray argument is not silently ignored.
        if (!AtEnd()) throw LineError{Usage() + ": unexpected " + Quoted(words_[next_])};
    }

    // The command as the reader knows it so far ("until log").
    std::string Usage() const {
        std::string usage = words_[0];
        // For other commands the second word is an argument and does not belong in the name.
        if (IsCompound() && words_.size() > 1) usage += " " + words_[1];
        return usage;
    }

private:
    // Must list the same commands that ParseCommand reads with `subcommand`.
    bool IsCompound() const { return words_[0] == "until" || words_[0] == "dump" || words_[0] == "expect"; }

    std::vector<std::string> words_;
    // Starts at 1, as word 0 is the command itself.
    std::size_t next_ = 1;
};

// Ids count from 0, and Whole includes its upper limit, hence the minus one.
constexpr int kLargestFinger = TouchTracker::kMaxTouches - 1;

ScriptCommand ParseCommand(LineReader& reader) {
    ScriptCommand command;
    const std::string& name = reader.command();
    // Reads the second word and sets the verb from it, so it has to run before the arguments that
    // depend on the verb. The choices are joined for the messages, as in "until needs scene or
    // log".
    auto subcommand = [&](std::initializer_list<std::pair<std::string_view, ScriptVerb>> choices) {
        std::string known;
        for (const auto& choice : choices) known += (known.empty() ? "" : " or ") + std::string(choice.first);
        if (reader.AtEnd()) throw LineError{name + " needs " + known};
        const std::string& word = reader.Word(known);
        for (const auto& [text, verb] : choices) {
            if (word == text) {
                command.verb = verb;
                return;
            }
        }
        throw LineError{name + " " + Quoted(word) + ": " + name + " takes " + known};
    };
    if (name == "wait") {
        command.verb = ScriptVerb::Wait;
        command.seconds = reader.Seconds("SECONDS", true);
    } else if (name == "frames") {
        command.verb = ScriptVerb::Frames;
        command.frames = reader.Whole("N", 1'000'000'000);
    } else if (name == "until") {
        subcommand({{"scene", ScriptVerb::UntilScene}, {"log", ScriptVerb::UntilLog}});
        command.argument = reader.Text(command.verb == ScriptVerb::UntilScene ? "NAME" : "TEXT");
        // The timeout may be left out; whatever follows the text must otherwise be a valid one.
        command.seconds = reader.AtEnd() ? kDefaultUntilTimeout : reader.Seconds("TIMEOUT", false);
    } else if (name == "tap") {
        command.verb = ScriptVerb::Tap;
        command.from = reader.Point();
    } else if (name == "drag") {
        command.verb = ScriptVerb::Drag;
        // Each point takes as many words as its form needs, so the forms can be mixed: `drag @box
        // 10 20 0.5` goes from an object to a pixel position in half a second.
        command.from = reader.Point();
        command.to = reader.Point();
        command.seconds = reader.Seconds("SECONDS", true);
    } else if (name == "down" || name == "move") {
        command.verb = name == "down" ? ScriptVerb::Down : ScriptVerb::Move;
        command.finger = reader.Whole("ID", kLargestFinger);
        command.from = reader.Point();
    } else if (name == "up") {
        command.verb = ScriptVerb::Up;
        command.finger = reader.Whole("ID", kLargestFinger);
    } else if (name == "back") {
        command.verb = ScriptVerb::Back;
    } else if (name == "screenshot") {
        command.verb = ScriptVerb::Screenshot;
        command.argument = reader.Text("FILE");
    } else if (name == "dump") {
        subcommand({{"prefs", ScriptVerb::DumpPrefs}, {"tree", ScriptVerb::DumpTree}});
        command.argument = reader.Text("FILE");
    } else if (name == "expect") {
        subcommand({{"log", ScriptVerb::ExpectLog}, {"scene", ScriptVerb::ExpectScene}, {"safe", ScriptVerb::ExpectSafe}});
        if (command.verb == ScriptVerb::ExpectSafe) {
            command.from = reader.Point();
        } else {
            command.argument = reader.Text(command.verb == ScriptVerb::ExpectScene ? "NAME" : "TEXT");
        }
    } else if (name == "quit") {
        command.verb = ScriptVerb::Quit;
    } else {
        throw LineError{"unknown command " + Quoted(name)};
    }
    reader.End();
    return command;
}

}  // namespace

ScriptParse ParseAutomationScript(std::string_view text) {
    ScriptParse result;
    int lineNumber = 0;
    std::size_t start = 0;
    // For "wait 1\nquit", 11 characters long, the lines start at 0 and 7, and the next start of 12
    // ends the loop. After a final newline one more empty line is read and skipped.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so numbers match those in an editor.
        ++lineNumber;
        try {
            std::vector<std::string> words = SplitWords(line);
            if (words.empty()) continue;
            LineReader reader(std::move(words));
            ScriptCommand command = ParseCommand(reader);
            command.line = lineNumber;
            // The raw line, with its quotes and any comment, is kept for error messages; only
            // blanks and the '\r' of Windows line ends are cut from its end.
            command.text = std::string(line);
            while (!command.text.empty() && (command.text.back() == '\r' || command.text.back() == ' ')) command.text.pop_back();
            result.commands.push_back(std::move(command));
        } catch (const LineError& error) {
            // Drops the good lines before the mistake, so callers do not get half a script.
            result.commands.clear();
            result.errorLine = lineNumber;
            result.error = error.message;
            return result;
        }
    }
    return result;
}

}  // namespace kivo
