// A car's four stats and the garage's upgrade step, in one place. Every shape of a car (the
// authored CarContent, the scene default DataContainerCar, the saved PlayerCar) carries
// the stats under the same four names as the driven CarStats; StatsOf and SetStats are the
// one conversion between them, Upgraded the one formula.
#pragma once

#include "platform/vehicle/CarTuning.h"

namespace vg {

template <class Car>
CarStats StatsOf(const Car& car) {
  return {car.Speed, car.Acceleration, car.Control, car.N2O};
}

template <class Car>
void SetStats(Car& car, const CarStats& stats) {
  car.Speed = stats.Speed;
  car.Acceleration = stats.Acceleration;
  car.Control = stats.Control;
  car.N2O = stats.N2O;
}

// One upgrade step of one stat: 10 % of its current value, in single precision, so that
// steps compound.
float UpgradedStat(float value);
// `steps` upgrade steps of all four stats.
CarStats Upgraded(CarStats stats, int steps = 1);

}  // namespace vg
