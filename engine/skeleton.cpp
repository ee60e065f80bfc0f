#include "engine/skeleton.h"

namespace engine {
namespace {
const std::string kEmpty;
}

void Skeleton::SetSkin(std::string name) {
  skin_ = std::move(name);
  // Built in place: a skeleton given a new skin (a pooled customer) keeps the room it had.
  sprite_.assign("skin/");
  sprite_.append(skin_);
}

// The first track is there from the start: a skeleton is set playing in the frame after it
// was made, which should not have to make room.
Skeleton::Skeleton() : tracks_(1) { raycastTarget = false; }

void Skeleton::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) return;
  if (static_cast<std::size_t>(track) >= tracks_.size())
    tracks_.resize(static_cast<std::size_t>(track) + 1);
  Track& t = tracks_[static_cast<std::size_t>(track)];
  t.animation.assign(name);
  t.loop = loop;
}

void Skeleton::ClearTrack(int track) {
  if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size()) {
    Track& t = tracks_[static_cast<std::size_t>(track)];
    t.animation.clear();
    t.loop = false;
  }
}

const std::string& Skeleton::currentAnimation(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return kEmpty;
  return tracks_[static_cast<std::size_t>(track)].animation;
}

bool Skeleton::IsLooping(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return false;
  return tracks_[static_cast<std::size_t>(track)].loop;
}

}  // namespace engine
