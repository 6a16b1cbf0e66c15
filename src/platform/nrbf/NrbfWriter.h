// Writes an object graph as the MS-NRBF stream that .NET's BinaryFormatter produces
// with its default settings: the same records, the same order and the same object ids.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace vg {

class NrbfWriter {
 public:
  // Serialises graph.root and everything it reaches. Objects are written breadth-first,
  // strings inline at their first use, and ids are numbered the way the .NET writer
  // numbers them (one counter for every lookup, so repeated lookups leave gaps).
  static std::vector<std::uint8_t> write(const NrbfGraph& graph);
};

}  // namespace vg
