// The vehicle package: cars from templates, their controller, the control schemes, the
// on-screen controls, the chase and orbit cameras, the trailer and a minimap stand-in.
//
// Spawning the player's car (a level does this at its start marker):
//
//     const VehicleTemplate& t = content.vehicles[carNumber - 1];   // one per profile car
//     const PlayerCar& p = profile.CarsList[carNumber - 1];
//     CarController& car = SpawnVehicle(engine, t, {p.Speed, p.Acceleration, p.Control, p.N2O},
//                                       marker.position(), marker.rotation());
//     minimap.SetTarget(&car.gameObject());
//
// `position` is the point on the ground under the car (the car is raised onto its wheels
// from there); `rotation` turns it (+z is its forward). The car comes back controllable (`canControl`) with its engine running, and, as the
// player's vehicle, followed by the scene's chase camera (CarCamera) and driven by the
// scene's on-screen controls (MobileControls), when those exist. Its root object, named
// after the template, is tagged "Player" and carries the rigid body and the controller;
// its main collider (child "Body") is tagged "PlayerCollider", its second collider (child
// "Trigger", a trigger) "PlayerTrigger". A template with a trailer gets a child "Trailer"
// with its own rigid body on a joint (TruckTrailer); one with a cargo bed gets a child
// "CargoBed" whose walls hold loose cargo. Options spawn other cars: an AI car is not the
// player's vehicle and is driven through its controller's `controls`.
//
// The scene's other package objects come from the builders below: the chase camera on the
// main camera, the on-screen controls under the HUD (switched off until the start sequence
// switches them on), the orbit camera (off) and the minimap. The level registers its
// receivers on them: MobileControls::onReset (respawn), MobileControls::onPause (pause
// screen), OrbitCamera::onSwitchedOn (camera hint); hood-view components derive from
// HoodViewReceiver. The global settings (control scheme, behaviour preset) are in
// VehicleSettings.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarTuning.h"
#include "platform/vehicle/Minimap.h"
#include "platform/vehicle/MobileControls.h"
#include "platform/vehicle/OrbitCamera.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

struct SpawnOptions {
  bool registerAsPlayer = true;  // tag "Player", followed by the chase camera, driven by the controls
  bool isControllable = true;    // canControl
  bool isEngineRunning = true;
  GameObject* parent = nullptr;
};

CarController& SpawnVehicle(Engine& engine, const VehicleTemplate& car, const CarStats& stats, Vector3 position,
                            Quaternion rotation, const SpawnOptions& options = {});

// "Main Camera", tagged "MainCamera", with a Camera and the chase camera.
CarCamera& BuildChaseCamera(Engine& engine);
// "OrbitCamera" with a Camera; its OrbitCamera starts switched off.
OrbitCamera& BuildOrbitCamera(Engine& engine);
// "DrivingControls" under `canvas` (or top level), laid out for a 1280 x 720 screen;
// switched off until the start sequence switches it on.
MobileControls& BuildDrivingControls(Engine& engine, GameObject* canvas);
// "Minimap", a top-level object.
Minimap& BuildMinimap(Engine& engine);

}  // namespace vg
