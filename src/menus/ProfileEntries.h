// Bounded lookups into the profile's numbered lists. A number read from a save can lie
// outside its list (or the list can be shorter than a screen expects); these answer the
// nearest existing entry and log a warning, instead of indexing past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Log.h"
#include "profile/PlayerCar.h"
#include "profile/PlayerDataSerializeable.h"
#include "profile/PlayerEnvironment.h"

namespace vg {

// `number` (1-based) moved into 1..count; 0 when count is 0.
int NearestNumber(int number, std::size_t count);

// The 1-based `number` moved into 1..count, with a warning naming `field` when it had to
// move. Answers 0 (and warns) when count is 0.
int CheckedNumber(int number, std::size_t count, std::string_view field, Log& log);

// Car `number`, or the nearest existing car with a warning; null when there are no cars.
PlayerCar* NearestCar(PlayerDataSerializeable& profile, int number, std::string_view field, Log& log);
// Environment `number`, or the nearest existing one with a warning; null when there are none.
PlayerEnvironment* NearestEnvironment(PlayerDataSerializeable& profile, int number, std::string_view field,
                                      Log& log);

}  // namespace vg
