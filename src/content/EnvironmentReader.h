// Reads one environment's content (an environment file, or an entry written in game.json):
// its ground, water, free-drive area and levels.
#pragma once

#include "content/ContentNode.h"
#include "content/EnvironmentDefinition.h"

namespace vg {

EnvironmentDefinition ReadEnvironment(const ContentNode& node);

}  // namespace vg
