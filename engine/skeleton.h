#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/graphic.h"

namespace engine {

// Stand-in for a skeletal animation: a skin by name and tracks playing named animations.
// Drawn as the skin's picture, sprite "skin/<skin name>"; mirrored by negative x scale.
class Skeleton final : public Graphic {
 public:
  Skeleton();

  std::string skeletonData;  // name of the skeleton data set (informational)
  bool initialFlipX = false;

  void SetSkin(std::string name);
  const std::string& skin() const { return skin_; }
  const std::string& spriteName() const { return sprite_; }  // "skin/<skin>"

  // The track keeps its name's room: setting it again allocates nothing.
  void SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  const std::string& currentAnimation(int track) const;  // empty when none
  bool IsLooping(int track) const;

 private:
  struct Track {
    std::string animation;
    bool loop = false;
  };
  std::string skin_;
  std::string sprite_;
  std::vector<Track> tracks_;
};

}  // namespace engine
