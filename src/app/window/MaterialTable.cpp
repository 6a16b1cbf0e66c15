// Material lookup by binary search over the sorted names.
#include "app/window/MaterialTable.h"

#include <algorithm>
#include <cmath>

#include "app/window/MenuPainter.h"

namespace vg {

MaterialTable::MaterialTable(const std::vector<MaterialContent>& materials) {
  for (const MaterialContent& m : materials)
    entries_.push_back({m.name, Color::Rgb(m.rgb, static_cast<std::uint8_t>(std::lround(m.alpha * 255)))});
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

bool MaterialTable::Knows(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::string_view n) { return e.name < n; });
  // lower_bound gives the first name not below the one sought, so the end and a mismatch must both
  // be ruled out.
  return it != entries_.end() && it->name == name;
}

Color MaterialTable::Find(std::string_view name) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const Entry& e, std::string_view n) { return e.name < n; });
  if (it != entries_.end() && it->name == name) return it->color;
  return MenuPainter::SpriteColor(name);
}

}  // namespace vg
