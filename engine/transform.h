#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/object_memory.h"

namespace engine {

class GameObject;
class Transform;

// Children of an object (or the scene's roots), in order. Taking one out leaves a hole that
// the next read closes, so taking many out one after another (a teardown) costs each of
// them nothing; whoever reads sees the list without holes.
class SiblingList {
 public:
  // Kept in the engine's recycled room: objects made and destroyed all through play take
  // their children lists from it.
  using Items = std::vector<Transform*, detail::RoomAllocator<Transform*>>;
  const Items& items() const {
    if (holes_) Close();
    return items_;
  }
  std::size_t size() const { return items().size(); }
  bool empty() const { return items().empty(); }
  void Reserve(std::size_t n) { items_.reserve(n); }
  void PushBack(Transform* t);
  void Remove(Transform* t);
  bool Move(Transform* t, int index);  // to that place among the others (clamped)
  int IndexOf(const Transform* t) const;
  void Clear() {
    items_.clear();
    holes_ = false;
  }

 private:
  void Close() const;
  mutable Items items_;
  mutable bool holes_ = false;
};

// Position, rotation (about z) and scale of a GameObject in the 2D tree.
// World = parent's world ∘ local. Children are drawn after (above) their parent.
class Transform final : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Moved();
  }
  Vector3 position() const {  // world
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  }
  void SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
  }

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Moved();
  }
  // World scale (rotation ignored). Kept with the world map: hit tests ask it of the same
  // still objects over and over.
  Vector3 lossyScale() const { return lossyKept_ ? lossy_ : KeepLossyScale(); }

  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Moved();
  }
  Quaternion rotation() const;  // world
  void SetRotation(Quaternion world);

  Transform* parent() const { return parent_; }
  // Re-parents (null = scene root). worldPositionStays keeps world position, rotation and scale.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const {
    const SiblingList::Items& list = children_.items();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
  }
  Transform* Find(std::string_view name) const;     // direct child by name, or "a/b" path below
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  void SetAsLastSibling();
  void SetAsFirstSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;

  // Inline: moves and looks ask every frame, and the maps they read are nearly always kept.
  Vector3 TransformPoint(Vector3 local) const { return World().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const {
    const Affine* inv = WorldInverse();
    return inv ? inv->Apply(world) : Vector3::zero();
  }

  // 2D affine map: world = M * local + t (z: scaled and offset separately).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;
    Vector3 Apply(Vector3 p) const {
      return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }
  };

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class SiblingList;
  explicit Transform(GameObject& owner) : gameObject_(&owner) {}

  // The world map is kept until this object or one above it moves; a stale map means every
  // map below it is stale too, so marking stops at the first one already marked.
  void Moved() {
    if (!worldStale_) MarkStale();
  }
  void MarkStale();
  const Affine& World() const {
    if (worldStale_) ComposeWorld();
    return world_;
  }
  // Null when the map cannot be inverted. A stale world map always leaves the inverse stale
  // too, so one look at its state tells whether the kept inverse holds.
  const Affine* WorldInverse() const {
    if (inverseState_ == InverseState::Kept) [[likely]]
      return &inverse_;
    return KeepInverse();
  }
  void ComposeWorld() const;
  const Affine* KeepInverse() const;
  Vector3 ScaleUpTheTree() const;  // the world scale, worked out afresh
  Vector3 KeepLossyScale() const;

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  SiblingList children_;
  std::uint32_t siblingIndex_ = 0;  // its place in its parent's (or the roots') list
  Vector3 localPosition_{};
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  Quaternion localRotation_{};
  mutable Affine world_;
  mutable Affine inverse_;
  mutable Vector3 lossy_{};
  enum class InverseState : std::uint8_t { Stale, Kept, Singular };
  mutable bool worldStale_ = true;
  mutable InverseState inverseState_ = InverseState::Stale;
  // lossy_ holds: only a fresh world map keeps it, as every change that makes it wrong (a
  // scale or a parent above) marks this map stale, and marking it stale drops it.
  mutable bool lossyKept_ = false;
};

}  // namespace engine
