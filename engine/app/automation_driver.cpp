/*
 * Runs parsed script commands one after another against a live game, injecting touches, stepping
 * frames, writing files and checking the world, the log and the screen. Run hands each command to
 * Execute, whose handlers answer with an empty string for success or a message, and the first
 * message ends the script. Game time passes through Frame, so a loop that stops running surfaces
 * as an error in whichever command was stepping it. Touch positions go through Resolve before they
 * reach the input system. Held fingers and unread log lines are kept between commands, so the
 * result of one command can depend on those before it.
 */
#include "engine/app/automation_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/app/automation_hooks.h"
#include "engine/app/quoted.h"
#include "engine/app/screen_points.h"
#include "engine/app/tree_dump.h"
#include "engine/input/input_system.h"
#include "engine/io/files.h"
#include "engine/io/png.h"
#include "engine/render/render_system.h"
#include "engine/store/preferences.h"

namespace kivo {
namespace {

// Game time is summed in fixed steps; compare with some slack.
constexpr double kTimeTolerance = 1e-6;

// A number for messages: at most `decimals` decimals, without trailing zeros.
std::string Trimmed(double value, int decimals) {
    // A value whose digits do not fit the buffer makes to_chars fail and shows as "?".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text = error == std::errc() ? std::string(buffer, end) : "?";
    // With 3 decimals 2.5 is written "2.500" and cut to "2.5", and 3 goes from "3.000" over "3."
    // to "3". The test for a point keeps "100", written with no decimals, from shrinking to "1".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string SecondsText(double seconds) { return Trimmed(seconds, 3) + " s"; }

Status CreateParentFolder(const std::string& path) {
    // A bare file name has an empty parent, which means the current folder, so there is nothing to
    // create.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? Status::Success() : CreateDirectory(parent.string());
}

}  // namespace

// The loop, its world and its input service are held by reference and must outlive the driver.
AutomationDriver::AutomationDriver(FrameLoop& loop, std::string outputFolder)
    : loop_(loop),
      world_(loop.world()),
      input_(loop.world().Service<InputSystem>()),
      outputFolder_(std::move(outputFolder)) {}

AutomationResult AutomationDriver::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        const std::string error = Execute(command);
        // The message begins with the command as the script wrote it, so it can be understood
        // without opening the script.
        if (!error.empty()) return AutomationResult{command.line, command.text + ": " + error};
        if (quit_) break;
    }
    return {};
}

std::string AutomationDriver::Execute(const ScriptCommand& command) {
    switch (command.verb) {
        case ScriptVerb::Wait: return WaitSeconds(command.seconds);
        case ScriptVerb::Frames: return Frames(command.frames);
        case ScriptVerb::UntilScene: return UntilScene(command.argument, command.seconds);
        case ScriptVerb::UntilLog: return UntilLog(command.argument, command.seconds);
        case ScriptVerb::Tap: return Tap(command.from);
        case ScriptVerb::Drag: return Drag(command.from, command.to, command.seconds);
        case ScriptVerb::Down: return Down(command.finger, command.from);
        case ScriptVerb::Move: return Move(command.finger, command.from);
        case ScriptVerb::Up: return Up(command.finger);
        // The frame gives the game a chance to react to the key before the next command looks at
        // it.
        case ScriptVerb::Back: input_.BackKeyPressed(); return Frame();
        case ScriptVerb::Screenshot: return Screenshot(command.argument);
        case ScriptVerb::DumpPrefs: return Dump(command.argument, Preferences::Instance().ToJson());
        case ScriptVerb::DumpTree: return Dump(command.argument, SceneTreeJson(world_));
        case ScriptVerb::ExpectLog: return ExpectLog(command.argument);
        case ScriptVerb::ExpectScene: return ExpectScene(command.argument);
        case ScriptVerb::ExpectSafe: return ExpectSafe(command.from);
        // Only sets the flag: Run leaves its loop right after this command, and no further frame
        // is stepped.
        case ScriptVerb::Quit: quit_ = true; return {};
    }
    // The switch has no default, so compilers can warn when a new verb lacks a case; this line is
    // for values outside the listed ones.
    return "unknown command";
}

// Steps the loop once. The handlers read an empty string as "carry on", so a stopped loop ends
// their waiting only through the reason returned here.
std::string AutomationDriver::Frame() {
    if (loop_.StepFrame()) return {};
    return loop_.StopReason();
}

std::string AutomationDriver::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        if (std::string error = Frame(); !error.empty()) return error;
    }
    return {};
}

std::string AutomationDriver::WaitSeconds(double seconds) {
    // The sum of many steps can land a hair below the target, and without the slack that would
    // cost one extra frame. With steps of 0.02, `wait 0.1` ends after five even if they add up to
    // 0.0999999. `wait 0` steps no frame, as the end already lies behind the current time.
    const double end = world_.time() + seconds - kTimeTolerance;
    while (world_.time() < end) {
        if (std::string error = Frame(); !error.empty()) return error;
    }
    return {};
}

std::string AutomationDriver::UntilScene(const std::string& scene, double timeout) {
    const double end = world_.time() + timeout - kTimeTolerance;
    // The scene is looked at before the clock, so one that is ready already costs no frame, and
    // one that becomes ready in the very last frame still passes.
    while (!SceneState(scene).empty()) {
        if (world_.time() >= end) return "not ready within " + SecondsText(timeout) + ": " + SceneState(scene);
        if (std::string error = Frame(); !error.empty()) return error;
    }
    return {};
}

std::string AutomationDriver::UntilLog(const std::string& text, double timeout) {
    const double end = world_.time() + timeout - kTimeTolerance;
    // Unread lines from before this command count too, so a message logged during an earlier tap
    // is found without stepping. As the log is read before the clock, a line from the last frame
    // is not missed.
    while (!ConsumeLogLine(text)) {
        if (world_.time() >= end) return "no log line contained " + Quoted(text) + " within " + SecondsText(timeout);
        if (std::string error = Frame(); !error.empty()) return error;
    }
    return {};
}

std::string AutomationDriver::Tap(const ScriptPoint& point) {
    Vec2 screen;
    if (std::string error = Resolve(point, screen); !error.empty()) return error;
    // An id that no `down` holds, so a tap can be played while other fingers rest on the screen.
    const int finger = FreeFinger();
    input_.InjectTouchDown(finger, screen);
    // Down and up need a frame between them, or both would reach the game in the same frame.
    if (std::string error = Frame(); !error.empty()) return error;
    input_.InjectTouchUp(finger, screen);
    return Frame();
}

// Down at the start, one move per frame along the line, and up at the end in a frame of its
// own, so the game sees the finger arrive before it lifts.
std::string AutomationDriver::Drag(const ScriptPoint& from, const ScriptPoint& to, double seconds) {
    Vec2 start;
    Vec2 end;
    // Both ends are fixed before the finger goes down: a bad end point fails without leaving a
    // touch behind, and an object that moves during the drag is not followed.
    if (std::string error = Resolve(from, start); !error.empty()) return error;
    if (std::string error = Resolve(to, end); !error.empty()) return error;
    const int finger = FreeFinger();
    // With a fixed step of 0.02, 0.5 s gives 25 moves, and 27 frames with those for down and up. A
    // drag of 0 s still makes one move, straight to the end.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / world_.fixedStep())));
    input_.InjectTouchDown(finger, start);
    if (std::string error = Frame(); !error.empty()) return error;
    for (int step = 1; step <= steps; ++step) {
        // Counting from 1 skips the start, where the finger already is, and makes the last
        // fraction exactly 1. Four steps give 0.25, 0.5, 0.75 and 1.
        input_.InjectTouchMove(finger, glm::mix(start, end, static_cast<float>(step) / static_cast<float>(steps)));
        if (std::string error = Frame(); !error.empty()) return error;
    }
    input_.InjectTouchUp(finger, end);
    return Frame();
}

std::string AutomationDriver::Down(int finger, const ScriptPoint& point) {
    if (heldFingers_.contains(finger)) return "finger " + std::to_string(finger) + " is already down";
    Vec2 screen;
    if (std::string error = Resolve(point, screen); !error.empty()) return error;
    // Recorded only once the point is resolved, so a failed `down` does not leave the finger
    // marked as held.
    heldFingers_[finger] = screen;
    input_.InjectTouchDown(finger, screen);
    return Frame();
}

std::string AutomationDriver::Move(int finger, const ScriptPoint& point) {
    if (!heldFingers_.contains(finger)) return "finger " + std::to_string(finger) + " is not down";
    Vec2 screen;
    if (std::string error = Resolve(point, screen); !error.empty()) return error;
    // Kept up to date because `up` takes no point and lifts the finger where it was last put.
    heldFingers_[finger] = screen;
    input_.InjectTouchMove(finger, screen);
    return Frame();
}

std::string AutomationDriver::Up(int finger) {
    const auto held = heldFingers_.find(finger);
    if (held == heldFingers_.end()) return "finger " + std::to_string(finger) + " is not down";
    // The position is read from the entry, so the touch must be lifted before the entry is erased.
    input_.InjectTouchUp(finger, held->second);
    heldFingers_.erase(held);
    return Frame();
}

std::string AutomationDriver::Screenshot(const std::string& file) {
    const std::string path = OutputPath(file);
    if (Status status = CreateParentFolder(path); !status.Ok()) return status.error;
    // No frame is stepped here, so the picture belongs to the moment the previous command left.
    const std::shared_ptr<Texture> image = world_.Service<RenderSystem>().CaptureScreenshotAsTexture();
    const Status status = WritePngFile(path, image->width(), image->height(), image->pixels());
    return status.error;
}

// The text was built by Execute before the call, so it shows the game as it was when the command
// began; no frame is stepped.
std::string AutomationDriver::Dump(const std::string& file, const std::string& text) {
    const std::string path = OutputPath(file);
    if (Status status = CreateParentFolder(path); !status.Ok()) return status.error;
    return WriteAllText(path, text).error;
}

// One look without waiting; `until scene` repeats the same check until it passes or its time runs
// out.
std::string AutomationDriver::ExpectScene(const std::string& scene) { return SceneState(scene); }

std::string AutomationDriver::ExpectLog(const std::string& text) {
    // Even a miss moves new log lines into unreadLog_, so the last one there is the newest line
    // the message below can quote. When earlier matches have used up the log, there is none to
    // quote.
    if (ConsumeLogLine(text)) return {};
    return "no log line contains " + Quoted(text) +
           (unreadLog_.empty() ? std::string() : " (the latest is " + Quoted(unreadLog_.back()) + ")");
}

// An object's whole screen rectangle, or a point, lies inside the screen's safe area.
std::string AutomationDriver::ExpectSafe(const ScriptPoint& point) {
    // Half a pixel of overhang at each edge is tolerated, so rounding in the layout does not fail
    // the check.
    constexpr float kSlack = 0.5f;
    PixelRect area;
    if (point.kind == ScriptPoint::Kind::Object) {
        const GameObject* object = world_.Find(point.name);
        if (object == nullptr) return "no active object " + Quoted(point.name);
        const std::optional<PixelRect> rect = ObjectScreenRect(*object);
        if (!rect) return Quoted(point.name) + " has no place on the screen";
        area = *rect;
    } else {
        PointResult result = point.kind == ScriptPoint::Kind::Pixels
                                 ? PointResult::Found(ScriptToScreenPoint(point.pixels))
                                 : world_.Service<AutomationHooks>().ResolvePoint(point.name, point.argument);
        if (!result.found) return result.error;
        // A point becomes a rectangle without size, so that the one test below serves points and
        // whole objects alike.
        area = PixelRect{result.screen.x, result.screen.y, 0.0f, 0.0f};
    }
    const PixelRect safe = Screen::safeArea();
    if (area.x >= safe.x - kSlack && area.y >= safe.y - kSlack && area.x + area.width <= safe.x + safe.width + kSlack &&
        area.y + area.height <= safe.y + safe.height + kSlack) {
        return {};
    }
    auto corners = [](const PixelRect& r) {
        // Shown in script coordinates, so the numbers can be compared with points in the script. A
        // rectangle at 10, 20 of size 100 by 40.5 reads "(10, 20)-(110, 60.5)".
        const PixelRect s = ScreenToScriptRect(r);
        std::string text = "(";
        text += Trimmed(s.x, 1) + ", " + Trimmed(s.y, 1) + ")-(" + Trimmed(s.x + s.width, 1) + ", " +
                Trimmed(s.y + s.height, 1) + ")";
        return text;
    };
    return point.text + " lies at " + corners(area) + ", not inside the safe area " + corners(safe);
}

// Turns any of the three kinds of point into a place on the screen. `screen` is written only on
// success, so callers must look at the error first.
std::string AutomationDriver::Resolve(const ScriptPoint& point, Vec2& screen) {
    PointResult result;
    switch (point.kind) {
        case ScriptPoint::Kind::Pixels: result = PointResult::Found(ScriptToScreenPoint(point.pixels)); break;
        case ScriptPoint::Kind::Object:
            if (const GameObject* object = world_.Find(point.name)) {
                result = ObjectScreenPoint(*object);
            } else {
                result = PointResult::Missing("no active object " + Quoted(point.name));
            }
            break;
        case ScriptPoint::Kind::Resolver:
            result = world_.Service<AutomationHooks>().ResolvePoint(point.name, point.argument);
            break;
    }
    if (!result.found) return result.error;
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    // The edges count as inside: on a 1280x800 screen x = 1280 passes and 1281 does not. Object
    // and resolver points are held to this as well, so a touch aimed at something scrolled out of
    // view fails with a message.
    if (result.screen.x < 0.0f || result.screen.y < 0.0f || result.screen.x > width || result.screen.y > height) {
        const Vec2 shown = ScreenToScriptPoint(result.screen);
        return point.text + " is at (" + Trimmed(shown.x, 1) + ", " + Trimmed(shown.y, 1) + "), outside the " +
               std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " screen";
    }
    screen = result.screen;
    return {};
}

int AutomationDriver::FreeFinger() const {
    // The lowest free id: with 0, 1 and 3 held it is 2. Tap and Drag do not record it, since they
    // lift the finger before they finish.
    int finger = 0;
    while (heldFingers_.contains(finger)) ++finger;
    return finger;
}

bool AutomationDriver::ConsumeLogLine(const std::string& text) {
    for (LogEntry& entry : capture_.TakeEntries()) unreadLog_.push_back(std::move(entry.message));
    const auto match = std::find_if(unreadLog_.begin(), unreadLog_.end(),
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; });
    if (match == unreadLog_.end()) return false;
    // Lines before the match go as well, so checks must follow the order of the log. From "a",
    // "load", "b", "load" a search for "load" leaves "b", "load"; a later search for "a" then
    // fails.
    unreadLog_.erase(unreadLog_.begin(), match + 1);
    return true;
}

// Empty when the scene is loaded and ready; else what stands in the way.
std::string AutomationDriver::SceneState(const std::string& scene) const {
    // Loaded and ready are told apart so that a timeout shows which of the two was missing.
    if (world_.scenes().IsLoaded(scene)) {
        if (world_.Service<AutomationHooks>().IsSceneReady(scene)) return {};
        return "scene " + Quoted(scene) + " is loaded but not ready";
    }
    std::string loaded;
    // The names of the loaded scenes help to spot a misspelt one.
    for (const std::string& name : world_.scenes().loadedSceneNames()) loaded += (loaded.empty() ? "" : ", ") + name;
    return "scene " + Quoted(scene) + " is not loaded (loaded: " + (loaded.empty() ? "none" : loaded) + ")";
}

std::string AutomationDriver::OutputPath(const std::string& file) const {
    // With the folder "out", "shots/a.png" lands in out/shots, which CreateParentFolder makes
    // before writing.
    if (outputFolder_.empty() || std::filesystem::path(file).is_absolute()) return file;
    return (std::filesystem::path(outputFolder_) / file).string();
}

}  // namespace kivo
