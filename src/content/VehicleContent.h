// Reading the car templates ("vehicles"): one per profile car, in car order.
#pragma once

#include <vector>

#include "content/ContentNode.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

void ReadVehicles(const ContentNode& node, std::vector<VehicleTemplate>& out);

}  // namespace vg
