// The save-file cases that the interop harness also builds, under the same file names.
// Both sides build them by appending, so list capacities and versions agree.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "profile/PlayerDataSerializeable.h"
#include "profile/PromoDataSrialized.h"

namespace vg::codec_cases {

// The file name serves as the fixture to read, the file to write for the harness and the source of
// the test's name. The type held in the record decides which codec handles the case.
struct Case {
  std::string file;
  std::variant<PlayerDataSerializeable, PromoDataSrialized> record;
};

// The values are passed on by position, so their order must match the members of PlayerCar; two
// swapped prices or floats would still compile.
inline PlayerCar car(std::int32_t id, std::int32_t unlock, std::int32_t upgrade, std::int32_t level, float speed,
                     float accel, float control, float n2o, bool locked, bool full) {
  return {id, unlock, upgrade, level, speed, accel, control, n2o, locked, full};
}

// Both lists are left empty, so this also serves as the case for empty lists. The other members
// keep their defaults.
inline PlayerDataSerializeable baseProfile() {
  PlayerDataSerializeable p;
  p.PlayerGold = 500;
  p.PlayerCash = 2000;
  return p;
}

inline void defaultEnvironments(PlayerDataSerializeable& p) {
  p.envioronmentList.push_back({1, 0, false});
  p.envioronmentList.push_back({2, 2500, true});
  p.envioronmentList.push_back({3, 6000, true});
}

// The cars are appended one by one instead of being set as a whole. In .NET five Adds grow a list
// from capacity 4 to 8 and change its version five times, and both values end up in the file.
inline PlayerDataSerializeable defaultProfile() {
  PlayerDataSerializeable p = baseProfile();
  p.CarsList.push_back(car(1, 0, 400, 0, 120, 18, 45, 35, false, false));
  p.CarsList.push_back(car(2, 1500, 600, 0, 140, 24, 55, 45, true, false));
  p.CarsList.push_back(car(3, 3500, 900, 0, 160, 30, 65, 55, true, false));
  p.CarsList.push_back(car(4, 6000, 1300, 0, 180, 36, 75, 65, true, false));
  p.CarsList.push_back(car(5, 10000, 1800, 0, 200, 42, 85, 75, true, false));
  defaultEnvironments(p);
  return p;
}

// Gives every car its own values, so a mixed-up entry shows. Car 3, for example, costs 3000, has
// upgrade price 103, level 3 and speed 101.5, and is both locked and fully upgraded because 3
// divides by 3.
inline PlayerDataSerializeable profileWithCars(int count) {
  PlayerDataSerializeable p = baseProfile();
  for (int i = 1; i <= count; ++i)
    p.CarsList.push_back(car(i, i * 1000, 100 + i, i % 5, 100 + i * 0.5f, i * 1.25f, 50.75f, static_cast<float>(i),
                             i > 1, i % 3 == 0));
  defaultEnvironments(p);
  return p;
}

// .NET's float.NaN has the sign bit set.
inline float dotnetNaN() { return std::bit_cast<float>(0xFFC00000u); }

// Puts members at the edges of their types: the int32 limits, negative numbers where a count or
// index is usual, negative zero, NaN, the infinities and the smallest and largest floats.
inline PlayerDataSerializeable extremes() {
  using lim = std::numeric_limits<std::int32_t>;
  using flim = std::numeric_limits<float>;
  PlayerDataSerializeable p;
  p.PlayerGold = lim::min(); p.PlayerCash = lim::max(); p.Rank = -1; p.xpoints = lim::max();
  p.CurrentSelectedVehicle = lim::min(); p.LastUnlockedVehicle = 0; p.CurrentMode = lim::max();
  p.CurrentEnvironment = -7; p.SelectedControl = 2; p.isSoundOn = true; p.isPromoClicked = true;
  p.currentSelectLevel = lim::max(); p.isRateUSDone = true; p.LastUnlockedLevel = lim::min();
  p.BestTime = -0.0f; p.isNotFirstTime = true; p.SensivityValue = dotnetNaN(); p.isHighQuality = true;
  p.CarsList.push_back(car(lim::max(), lim::min(), lim::max(), lim::min(), flim::infinity(), -flim::infinity(),
                           flim::denorm_min(), flim::max(), true, true));
  // Negative zero and NaN need a comparison by bits, and 1e-38 lies below the smallest normal
  // float, so a codec that flushes such values to zero would change it.
  p.CarsList.push_back(car(-1, 0, -1, 0, -0.0f, dotnetNaN(), flim::lowest(), 1e-38f, true, true));
  p.envioronmentList.push_back({lim::min(), lim::max(), true});
  return p;
}

// Appends the entries in the given order, so the list grows as it does on the other side. Moving
// an entry keeps its link pointing at the same string object, which the shared-link case depends
// on.
inline PromoDataSrialized promos(std::vector<PromoDataSerializeableScript> entries) {
  PromoDataSrialized d;
  for (auto& e : entries) d.PromoListList.push_back(std::move(e));
  return d;
}

inline const char* kMegaramp = "https://play.google.com/store/apps/details?id=com.korvanta.megaramp";
inline const char* kOffroad = "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck";
inline const char* kCitytaxi = "https://play.google.com/store/apps/details?id=com.korvanta.citytaxi";

inline PromoDataSrialized defaultPromos() {
  return promos({{1, makeNrbfString(kMegaramp), false}, {2, makeNrbfString(kOffroad), false},
                 {3, makeNrbfString(kCitytaxi), false}});
}

inline std::vector<Case> all() {
  std::vector<Case> cases;
  cases.push_back({"profile_default.nrbf", defaultProfile()});
  cases.push_back({"profile_empty_lists.nrbf", baseProfile()});
  // The counts sit around the steps at which a .NET list doubles: 4 fills the first capacity, 5
  // needs 8, 9 needs 16, 300 needs 512 and 513 needs 1024.
  for (int n : {1, 4, 5, 9, 300, 513})
    cases.push_back({"profile_cars_" + std::to_string(n) + ".nrbf", profileWithCars(n)});
  cases.push_back({"profile_extremes.nrbf", extremes()});
  cases.push_back({"promo_default.nrbf", defaultPromos()});
  cases.push_back({"promo_empty.nrbf", PromoDataSrialized{}});
  // A A B A C: the third lookup of A is not consecutive and costs an id, so C gets a gap.
  const NrbfString a = makeNrbfString(kMegaramp), b = makeNrbfString(kOffroad), c = makeNrbfString(kCitytaxi);
  cases.push_back({"promo_shared_link.nrbf",
                   promos({{1, a, false}, {2, a, true}, {3, b, false}, {4, a, true}, {5, c, false}})});
  // Two string objects with the same text, unlike the shared link above: the writer must tell
  // strings apart by identity and not by content.
  cases.push_back({"promo_equal_links.nrbf",
                   promos({{1, makeNrbfString(kCitytaxi), false}, {2, makeNrbfString(kCitytaxi), false}})});
  // The real link after the null one shows that the entries following a null are still written and
  // read correctly.
  cases.push_back({"promo_null_link.nrbf", promos({{1, nullptr, false}, {2, makeNrbfString(kOffroad), true}})});
  // The text holds characters of two, three and four bytes in UTF-8, so its length in bytes
  // differs from its length in characters.
  cases.push_back({"promo_unicode.nrbf", promos({{7, makeNrbfString("https://example.com/ñandú/引擎/🚗?q=Grüße"), true},
                                                 {8, makeNrbfString(""), false}})});
  return cases;
}

}  // namespace vg::codec_cases
