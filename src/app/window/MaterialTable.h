// The colour of each material name, from the content's "materials"; a name the content does
// not list gets a steady colour made from the name, so nothing is ever drawn invisible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/window/Color.h"
#include "content/MaterialContent.h"

namespace vg {

class MaterialTable {
 public:
  MaterialTable() = default;
  explicit MaterialTable(const std::vector<MaterialContent>& materials);

  Color Find(std::string_view name) const;
  bool Knows(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    Color color;
  };
  std::vector<Entry> entries_;  // sorted by name
};

}  // namespace vg
