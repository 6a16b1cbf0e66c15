// The saved promotion list, the root of "Promodata.Gd".
#pragma once

#include "platform/nrbf/NrbfList.h"
#include "profile/PromoDataSerializeableScript.h"

namespace vg {

struct PromoDataSrialized {
  NrbfList<PromoDataSerializeableScript> PromoListList;
};

}  // namespace vg
