#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/app/automation_script.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"

namespace kivo {

class InputSystem;

struct AutomationResult {
    int line = 0;  // of the line that failed; 0 when the script ran to its end or to quit
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Plays a script against a world, frame by frame, headless or in a window. Every log line from its
// creation on counts for `until log` and `expect log`; each of those consumes the log up to
// the line it matched, so a script can wait for the same message twice.
class AutomationDriver {
public:
    // Relative files of screenshots and dumps go into outputFolder (empty: the working folder).
    explicit AutomationDriver(FrameLoop& loop, std::string outputFolder = {});

    AutomationResult Run(const std::vector<ScriptCommand>& commands);

private:
    // Every handler gives an error message, or empty.
    std::string Execute(const ScriptCommand& command);
    std::string Frame();
    std::string Frames(int count);
    std::string WaitSeconds(double seconds);
    std::string UntilScene(const std::string& scene, double timeout);
    std::string UntilLog(const std::string& text, double timeout);
    std::string Tap(const ScriptPoint& point);
    std::string Drag(const ScriptPoint& from, const ScriptPoint& to, double seconds);
    std::string Down(int finger, const ScriptPoint& point);
    std::string Move(int finger, const ScriptPoint& point);
    std::string Up(int finger);
    std::string Screenshot(const std::string& file);
    std::string Dump(const std::string& file, const std::string& text);
    std::string ExpectScene(const std::string& scene);
    std::string ExpectLog(const std::string& text);
    std::string ExpectSafe(const ScriptPoint& point);

    // The point in engine screen pixels, or the error.
    std::string Resolve(const ScriptPoint& point, Vec2& screen);
    int FreeFinger() const;
    bool ConsumeLogLine(const std::string& text);
    std::string SceneState(const std::string& scene) const;
    std::string OutputPath(const std::string& file) const;

    FrameLoop& loop_;
    World& world_;
    InputSystem& input_;
    std::string outputFolder_;
    LogCapture capture_;
    std::vector<std::string> unreadLog_;
    std::map<int, Vec2> heldFingers_;  // by finger id: where each is now
    bool quit_ = false;
};

}  // namespace kivo
