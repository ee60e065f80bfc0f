#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/skeleton.h"
#include "engine/transform.h"

// The street walker's look; the name is the skin name in the skeleton data.
enum class PEDESTRIAN_TYPE {
  AdultMan = 0,
  Tolvimo = 1,
  Grandpa = 2,
  Ibuibu = 3,
  LittleBoy = 4,
  LittleGirl = 5,
  TeenBoy = 6,
  TeenGirl = 7,
};

inline constexpr std::array<std::string_view, 8> kPedestrianTypeNames = {
    "AdultMan", "Tolvimo", "Grandpa", "Ibuibu", "LittleBoy", "LittleGirl", "TeenBoy", "TeenGirl"};

// A background walker crossing the street once, then given back to its pool.
class PedestrianClass : public engine::Component {
 public:
  engine::Transform* _mt = nullptr;
  bool _UI = true;
  engine::Ref<engine::Skeleton> _sceneSkeleton;
  engine::Ref<engine::Skeleton> PedestrianGrap;
  std::string PedestrianData;  // skeleton data given to PedestrianGrap at start

  void SetMove(int pos, engine::Vector3 spawnPos, engine::Vector3 goalPos, int skin);

  const std::string& skinGiven() const { return _skin; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Skeleton* SkeletonInUse() const;
  std::string _skin;  // re-applied after the skeleton data is assigned
};
