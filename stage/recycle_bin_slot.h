#pragma once

#include "engine/component.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/transform.h"

class ParticleIcon;

// The recycle bin: a dish dropped on it is thrown away and its desk gets a fresh one. In a
// stage whose penalty is the bin, the penalty icon flies and ends the stage when it lands.
class RecycleBinSlot : public engine::Component, public engine::IDropHandler {
 public:
  const engine::Template<ParticleIcon>* ParticleIconRecycleBin = nullptr;
  engine::Ref<engine::Transform> ParticleIconRecycleBinSpawnPos;

  void OnDrop(const engine::PointerEventData& eventData) override;
};
