// What the main and the off-road garage do alike: pay for a car, report a car event, and ask
// the ad broker for the coin video.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "profile/PlayerCar.h"
#include "profile/PlayerDataSerializeable.h"

namespace vg {

// Car object `number` (1-based) of a garage's display list, or null outside it.
GameObject* GarageCarObject(const std::vector<Ref<GameObject>>& cars, int number);

// Takes the car's price in gold and unlocks it; the caller saves and refreshes.
void PayForCar(PlayerDataSerializeable& profile, PlayerCar& car);

// Sends `eventName` with "CarId" = carId, when the analytics adapter exists.
void ReportCarEvent(std::string_view eventName, int carId);

// The free-coin video: a finished one pays through the congratulations popup, not a level
// unlock. Reports "ShowRewardedAdd" whether or not a video was available.
void RequestGarageCoinVideo();

}  // namespace vg
