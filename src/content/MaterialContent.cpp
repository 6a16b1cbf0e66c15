// Reading the material colours: names unique, colours written as "#rrggbb".
#include "content/MaterialContent.h"

#include <algorithm>
#include <cctype>

#include "content/ContentNode.h"

namespace vg {
namespace {
// Writes rgb only on success, so the caller's default survives bad text: "#6d7580" gives 0x6d7580.
bool ParseColor(const std::string& text, std::uint32_t& rgb) {
  if (text.size() != 7 || text[0] != '#') return false;
  // std::stoul alone would accept a sign, leading spaces or a 0x prefix, stop at the first odd
  // character, and throw when it finds no digits.
  if (!std::all_of(text.begin() + 1, text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) return false;
  rgb = static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  return true;
}
}  // namespace

void ReadMaterials(const ContentNode& n, std::vector<MaterialContent>& out) {
  for (const ContentNode& e : n.Elements(0, 1000)) {
    MaterialContent m;
    m.name = e["name"].String(64);
    const ContentNode color = e["color"];
    const std::string text = color.String(16);
    if (color.exists() && !text.empty() && !ParseColor(text, m.rgb))
      color.Fail("expected a colour written #rrggbb, found \"" + text + "\"");
    if (const ContentNode alpha = e.Optional("alpha"); alpha.exists()) m.alpha = alpha.Float(0, 1);
    // Compared before m is appended, so it cannot match itself; a repeat is reported yet still
    // added, and empty names are not compared.
    if (!m.name.empty() &&
        std::any_of(out.begin(), out.end(), [&](const MaterialContent& o) { return o.name == m.name; }))
      e["name"].Fail("the material \"" + m.name + "\" is given twice");
    out.push_back(std::move(m));
  }
}

}  // namespace vg
