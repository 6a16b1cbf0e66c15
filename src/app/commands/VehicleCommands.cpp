// Driving commands: inputs go through the engine's named axes, as a gamepad's would; a
// press clicks the on-screen button, so it only works while the controls are shown.
#include "app/commands/VehicleCommands.h"

#include <charconv>
#include <cstdio>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"

namespace vg {
namespace {

// Turns command text into driving input and reports the car back as text. RunVehicleCommand queues
// axis values for hold and release and clicks a button for press; its bool says only whether the
// word was its own, while failures travel in error. DriveKeys sits in front of it: it turns a
// typed key into command text of the same grammar and remembers what is held, a memory
// RunVehicleCommand does not touch. The names listed here are both what hold and release accept
// and what "release all" sets to zero.
constexpr std::string_view kInputs[] = {"throttle", "steer", "brake", "boost", "handbrake"};

bool KnownInput(std::string_view name) {
  for (std::string_view i : kInputs)
    if (i == name) return true;
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool RunVehicleCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error) {
  error.clear();
  // Has to come before the general branch: "all" is not in kInputs, so KnownInput would refuse it
  // there.
  if (cmd == "release" && arg == "all") {
    for (std::string_view i : kInputs) engine.input().QueueAxis(i, 0);
    return true;
  }
  if (cmd == "hold" || cmd == "release") {
    // Without a blank, cut is npos and the name is the whole argument. "steer -0.5" splits into
    // "steer" and "-0.5"; "steer" alone leaves an empty value text, which from_chars rejects.
    const auto cut = arg.find_first_of(" \t");
    const std::string_view name = arg.substr(0, cut);
    if (!KnownInput(name)) {
      error = std::string(cmd) + " needs an input: throttle, steer, brake, boost or handbrake" +
              (cmd == "release" ? " (or all)" : "");
      return true;
    }
    float value = 0;
    if (cmd == "hold") {
      const std::string_view text = cut == std::string_view::npos ? "" : Trim(arg.substr(cut));
      auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      const float min = name == "steer" ? -1.0f : 0.0f;
      // from_chars stops at the first character it cannot use, so p must reach the end or "0.5x"
      // would pass as 0.5. The isfinite test is needed for "nan", which parses and makes both
      // range comparisons false.
      if (ec != std::errc{} || p != text.data() + text.size() || !std::isfinite(value) || value < min || value > 1) {
        error = "hold " + std::string(name) + " needs a value from " + (name == "steer" ? "-1" : "0") + " to 1";
        return true;
      }
    } else if (cut != std::string_view::npos && !Trim(arg.substr(cut)).empty()) {
      error = "release takes only the input's name";
      return true;
    }
    // A release arrives here with value still 0, so it is the same call as "hold INPUT 0".
    engine.input().QueueAxis(name, value);
    return true;
  }
  if (cmd == "press") {
    MobileControls* controls = engine.FindObjectOfType<MobileControls>();
    Button* button = nullptr;
    if (controls) {
      if (arg == "reset") button = controls->resetButton.get();
      else if (arg == "camera") button = controls->cameraButton.get();
      else if (arg == "pause") button = controls->pauseButton.get();
      else {
        error = "press needs reset, camera or pause";
        return true;
      }
    }
    if (!button || !HitTest::Usable(*button)) {
      error = "the on-screen driving controls are not shown";
    } else if (const GameObject* cover = HitTest(engine).CoveredBy(*button)) {
      // As a finger would: a screen over the controls (results, pause, an ad) takes the press.
      error = "the on-screen " + std::string(arg) + " control is covered by " + cover->Path();
    } else {
      button->Click();
    }
    return true;
  }
  // Not a driving command; error is empty here, so the caller must look at the result and not at
  // error to tell this from success.
  return false;
}

std::string DriveKeys::Command(std::string_view typed) {
  auto toggle = [](bool& held, const char* input) {
    held = !held;
    return held ? std::string("hold ") + input + " 1" : std::string("release ") + input;
  };
  if (typed == "w") return toggle(throttle_, "throttle");
  if (typed == "s") return toggle(brake_, "brake");
  if (typed == "n") return toggle(boost_, "boost");
  if (typed == "h") return toggle(handbrake_, "handbrake");
  if (typed == "a" || typed == "d") {
    const int want = typed == "a" ? -1 : 1;
    // steer_ is -1, 0 or 1. With "a" held (-1), typing "d" goes straight to 1 and answers "hold
    // steer 1"; a second "d" gives 0 and "release steer".
    steer_ = steer_ == want ? 0 : want;
    return steer_ == 0 ? "release steer" : "hold steer " + std::to_string(steer_);
  }
  // The flags are cleared together with the axes; otherwise the next "w" after an "x" could answer
  // a release instead of a hold.
  if (typed == "x") {
    *this = DriveKeys{};
    return "release all";
  }
  if (typed == "r") return "press reset";
  if (typed == "c") return "press camera";
  if (typed == "p") return "press pause";
  return {};
}

std::string VehicleLine(const Engine& engine) {
  const GameObject* player = engine.FindWithTag("Player");
  const CarController* car = player ? player->GetComponent<CarController>() : nullptr;
  if (!car) return {};
  char line[160];
  const CarCamera* camera = engine.FindObjectOfType<CarCamera>();
  // snprintf cuts the text at 159 characters, so a very long player name shortens the line rather
  // than overrunning it. The temporary string behind the gear number lives until the call ends,
  // which keeps its c_str() valid.
  std::snprintf(line, sizeof line, "%s: %.0f km/h, gear %s, %.0f rpm%s%s, view %s", player->name.c_str(), car->speed,
                car->currentGear < 0 ? "R" : std::to_string(car->currentGear).c_str(), car->engineRPM,
                car->boostInput > 1 ? ", boosting" : "", car->canControl ? "" : ", no control",
                camera ? ToString(camera->cameraMode) : "-");
  return line;
}

}  // namespace vg
