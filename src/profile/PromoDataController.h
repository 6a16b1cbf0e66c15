// The promotion store: owns the list of promoted games and whether each was followed;
// loads it from "Promodata.Gd" when created (or builds it from the scene's defaults).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "profile/PromoDataSrialized.h"
#include "profile/SaveFile.h"

namespace vg {

class PromoDataController : public Component {
 public:
  static inline Ref<PromoDataController> Instance;

  PromoDataSrialized playerData;
  Ref<GameObject> defaultPlayerDataObject;  // carries the PromoData defaults
  std::string fileName = "/Promodata.Gd";

  void Awake() override;

  void Save();
  void Load();
  void LoadSaveDeafultData();

 private:
  SaveFile File();

  bool writable_ = true;  // false when the load found files that a save could harm
};

}  // namespace vg
