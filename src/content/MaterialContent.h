// The colours the window paints each material name with ("materials"): scene objects and
// meshes name a material, the window looks its colour and opacity up here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vg {

class ContentNode;

struct MaterialContent {
  std::string name;
  std::uint32_t rgb = 0;  // 0xRRGGBB
  float alpha = 1;        // below 1: drawn see-through after the opaque things
};

// Reads [{"name": "deck", "color": "#6d7580", "alpha": 0.6}, ...]; "alpha" is optional.
void ReadMaterials(const ContentNode& n, std::vector<MaterialContent>& out);

}  // namespace vg
