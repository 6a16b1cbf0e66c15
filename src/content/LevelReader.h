// Reads one level of an environment file into its LevelDefinition.
#pragma once

#include "content/ContentNode.h"
#include "content/LevelDefinition.h"

namespace vg {

LevelDefinition ReadLevel(const ContentNode& node);

}  // namespace vg
