// One saved promotion: its number, its link (may be absent) and whether it was followed.
#pragma once

#include <cstdint>

#include "platform/nrbf/NrbfGraph.h"

namespace vg {

struct PromoDataSerializeableScript {
  std::int32_t Id = 0;
  NrbfString gameLink;  // shared pointer: the same string object in two entries stays shared in the file
  bool isPromoClicked = false;
};

}  // namespace vg
