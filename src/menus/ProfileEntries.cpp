// Bounded lookups into the profile's numbered lists.
#include "menus/ProfileEntries.h"

#include <string>

namespace vg {

// Profile numbers start at 1 and list indices at 0, so a number is first clamped and only then
// reduced by one to index a list. The list lookups take the clamped number from the checking
// version, which adds the warning, and turn its 0 into null.
int NearestNumber(int number, std::size_t count) {
  if (count == 0) return 0;
  if (number < 1) return 1;
  // The number is at least 1 here, so the cast cannot turn a negative into a huge count. With five
  // entries, 9 becomes 5.
  if (static_cast<std::size_t>(number) > count) return static_cast<int>(count);
  return number;
}

int CheckedNumber(int number, std::size_t count, std::string_view field, Log& log) {
  const int nearest = NearestNumber(number, count);
  if (count == 0) {
    log.Warning(std::string(field) + " " + std::to_string(number) + " names no entry: the list is empty");
  } else if (nearest != number) {
    log.Warning(std::string(field) + " " + std::to_string(number) + " lies outside 1.." + std::to_string(count) +
                "; using " + std::to_string(nearest));
  }
  return nearest;
}

// The result points into CarsList itself: edits through it change the profile, and it must not
// outlive that element.
PlayerCar* NearestCar(PlayerDataSerializeable& profile, int number, std::string_view field, Log& log) {
  const int n = CheckedNumber(number, profile.CarsList.size(), field, log);
  return n == 0 ? nullptr : &profile.CarsList[static_cast<std::size_t>(n - 1)];
}

PlayerEnvironment* NearestEnvironment(PlayerDataSerializeable& profile, int number, std::string_view field,
                                      Log& log) {
  const int n = CheckedNumber(number, profile.envioronmentList.size(), field, log);
  return n == 0 ? nullptr : &profile.envioronmentList[static_cast<std::size_t>(n - 1)];
}

}  // namespace vg
