/*
 * Turns the options into parsed commands and plays them through the driver. Both steps report a
 * bad line as name:line: reason, such as demo:3: and the message.
 */
#include "engine/app/script_file.h"

#include "engine/io/files.h"

namespace kivo {

bool LoadScript(const AppOptions& options, const GameEntry& game, std::optional<LoadedScript>& script,
                std::string& error) {
    std::string text;
    LoadedScript loaded;
    // A script file wins over the demo when both are given, and its output folder stays empty.
    if (!options.script.empty()) {
        Result<std::string> read = ReadAllText(options.script);
        if (!read.Ok()) {
            error = read.error;
            return false;
        }
        text = std::move(read.value);
        loaded.name = options.script;
    } else if (!options.demo.empty()) {
        if (game.demoScript.empty()) {
            error = "this build has no demo yet";
            return false;
        }
        if (Status created = CreateDirectory(options.demo); !created.Ok()) {
            error = created.error;
            return false;
        }
        text = game.demoScript;
        loaded.name = "demo";
        loaded.outputFolder = options.demo;
    } else {
        // Having no script is a success: the caller's optional is left as it was.
        return true;
    }
    ScriptParse parse = ParseAutomationScript(text);
    if (!parse.Ok()) {
        error = loaded.name + ":" + std::to_string(parse.errorLine) + ": " + parse.error;
        return false;
    }
    loaded.commands = std::move(parse.commands);
    // Set only after the whole text has parsed, so a failed load never hands over part of a
    // script.
    script = std::move(loaded);
    return true;
}

bool PlayScript(AutomationDriver& driver, const LoadedScript& script, std::ostream& err) {
    const AutomationResult result = driver.Run(script.commands);
    if (result.Ok()) return true;
    err << script.name << ":" << result.line << ": " << result.error << "\n";
    return false;
}

}  // namespace kivo
