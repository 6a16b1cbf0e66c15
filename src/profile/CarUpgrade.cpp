// The garage's upgrade step.
#include "profile/CarUpgrade.h"

namespace vg {

// Raises stats by a tenth per step: 100 becomes 110, then 121. Zero or negative `steps` change
// nothing.
float UpgradedStat(float value) { return value + (value * 10.0f) / 100.0f; }

CarStats Upgraded(CarStats stats, int steps) {
  for (int i = 0; i < steps; ++i)
    for (float* v : {&stats.Speed, &stats.Acceleration, &stats.Control, &stats.N2O}) *v = UpgradedStat(*v);
  return stats;
}

}  // namespace vg
