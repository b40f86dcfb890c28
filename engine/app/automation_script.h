#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/types.h"

namespace kivo {

// A screen point as a script names it.
struct ScriptPoint {
    enum class Kind {
        Pixels,    // X Y: pixels from the top-left corner, as one reads a screenshot
        Object,    // @NAME: an object by name or slash path
        Resolver,  // NAME:ARGUMENT: a point that game code resolves (peg:3)
    };
    Kind kind = Kind::Pixels;
    Vec2 pixels{0.0f};
    std::string name;      // Object: the name or path; Resolver: the resolver
    std::string argument;  // Resolver
    std::string text;      // as written, for messages
};

enum class ScriptVerb {
    Wait,
    Frames,
    UntilScene,
    UntilLog,
    Tap,
    Drag,
    Down,
    Move,
    Up,
    Back,
    Screenshot,
    DumpPrefs,
    DumpTree,
    ExpectLog,
    ExpectScene,
    ExpectSafe,
    Quit,
};

// One line of a script.
struct ScriptCommand {
    int line = 0;
    ScriptVerb verb = ScriptVerb::Wait;
    std::string text;        // the line as written, for messages
    double seconds = 0.0;    // wait, drag; the timeout of until
    int frames = 0;          // frames
    int finger = 0;          // down, move, up
    std::string argument;    // a scene name, a log text or a file
    ScriptPoint from;        // tap, drag, down, move
    ScriptPoint to;          // drag
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    int errorLine = 0;
    std::string error;  // empty when every line was understood

    bool Ok() const { return error.empty(); }
};

// How long `until` waits when the line names no timeout, in game seconds.
inline constexpr double kDefaultUntilTimeout = 10.0;

// Reads a whole script before anything runs, so a mistake on its last line costs no run.
// Words are separated by blanks; "double quotes" keep blanks (with \" and \\ inside);
// a word starting with # starts a comment that runs to the end of the line.
ScriptParse ParseAutomationScript(std::string_view text);

}  // namespace kivo
