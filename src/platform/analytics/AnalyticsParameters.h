// A custom event's named parameters: text keys to text values, ordered by key.
#pragma once

#include <map>
#include <string>

namespace vg {

using AnalyticsParameters = std::map<std::string, std::string>;

}  // namespace vg
