#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace kivo {

// The command line a content tool accepts: "--name VALUE" options, "--name" switches, and
// everything that does not start with "--" as an input, in order.
struct ToolArguments {
    std::map<std::string, std::string*> values;
    std::map<std::string, bool*> switches;
    std::vector<std::string>* inputs = nullptr;
};

// Fills what arguments points at from argv[1…]; fails on an option it does not know and on a
// value option that ends the line without its value.
Status ParseToolArguments(int argc, char** argv, const ToolArguments& arguments);

}  // namespace kivo
