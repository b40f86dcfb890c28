/*
 * Sorts the arguments into value options, switches and inputs in one pass, writing through the
 * caller's pointers as it goes, so a failure leaves the earlier ones set.
 */
#include "tools/content_catalog/tool_arguments.h"

namespace kivo {

Status ParseToolArguments(int argc, char** argv, const ToolArguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (const auto value = arguments.values.find(arg); value != arguments.values.end()) {
            // The next word is the value even when it starts with --.
            if (i + 1 == argc) return Status::Failure(arg + " needs a value");
            *value->second = argv[++i];
        } else if (const auto flag = arguments.switches.find(arg); flag != arguments.switches.end()) {
            *flag->second = true;
        } else if (arg.starts_with("--")) {
            return Status::Failure("unknown option " + arg);
        } else {
            arguments.inputs->push_back(arg);
        }
    }
    return Status::Success();
}

}  // namespace kivo
