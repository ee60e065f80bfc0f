#include "stage/pedestrian_class.h"

#include "core/object_pool.h"
#include "core/scene_wiring.h"
#include "engine/random.h"
#include "engine/tween.h"

void PedestrianClass::Awake() { _mt = &transform(); }

void PedestrianClass::Start() {
  if (!_UI) return;
  engine::Skeleton* graphic = PedestrianGrap.Get();
  if (!SceneWiring::Wired(graphic, "PedestrianClass", "PedestrianGrap")) return;
  // Giving a skeleton its data resets it to the data's default skin; the walker
  // was already given its look by SetMove (which runs before Start), so keep it.
  graphic->skeletonData = PedestrianData;
  if (!_skin.empty()) graphic->SetSkin(_skin);
  graphic->SetAnimation(0, "animation", true);
}

engine::Skeleton* PedestrianClass::SkeletonInUse() const {
  return _UI ? PedestrianGrap.Get() : _sceneSkeleton.Get();
}

void PedestrianClass::SetMove(int pos, engine::Vector3 spawnPos, engine::Vector3 goalPos,
                              int skin) {
  (void)spawnPos;  // the walker already stands there
  const int look = skin >= 0 && skin < static_cast<int>(kPedestrianTypeNames.size()) ? skin : 0;
  _skin = std::string(kPedestrianTypeNames[static_cast<std::size_t>(look)]);
  if (engine::Skeleton* skeleton = SkeletonInUse()) {
    skeleton->SetSkin(_skin);
    skeleton->transform().SetLocalScale(engine::Vector3{pos >= 1 ? -1.0f : 1.0f, 1.0f, 1.0f});
  }
  const float seconds = static_cast<float>(engine::Random::RangeInclusive(4, 5));
  engine::DOMove(*_mt, goalPos, seconds).SetEase(engine::Ease::Linear).OnComplete([this] {
    ObjectPool::Recycle(this);
  });
}
