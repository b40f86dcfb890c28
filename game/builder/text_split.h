#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivo {

// The string operations the builder's text formats are defined with.
// Views returned by Split point into text.
std::vector<std::string_view> Split(std::string_view text, char separator);
std::string RemoveAll(std::string_view text, std::string_view part);

}  // namespace kivo
