/*
 * Composes local position, rotation and scale into a cached world map, with a cached inverse and
 * overall scale beside it. The caches are filled on demand, and MarkStale clears them down the
 * subtree. Sibling lists keep each child's index in the child itself, and a removal usually leaves
 * a null hole to be closed later, so removing many children stays cheap.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {
namespace {

using Affine = Transform::Affine;

// Applies local first, then m: with m scaling by 2 and offset by 10, a local x of 3 lands at 16.
// Depth has its own scale and offset, apart from the 2D part.
Affine Then(const Affine& m, const Affine& local) {  // m ∘ local
  Affine r;
  r.a = m.a * local.a + m.c * local.b;
  r.b = m.b * local.a + m.d * local.b;
  r.c = m.a * local.c + m.c * local.d;
  r.d = m.b * local.c + m.d * local.d;
  r.tx = m.a * local.tx + m.c * local.ty + m.tx;
  r.ty = m.b * local.tx + m.d * local.ty + m.ty;
  r.sz = m.sz * local.sz;
  r.tz = m.sz * local.tz + m.tz;
  return r;
}

// Returns false and leaves out untouched when the map flattens an axis, as a zero scale does. For
// scale 2 and offset 10 the inverse has scale 0.5 and offset -5.
bool Invert(const Affine& m, Affine& out) {
  const float det = m.a * m.d - m.b * m.c;
  if (det == 0.0f || m.sz == 0.0f) return false;
  out.a = m.d / det;
  out.b = -m.b / det;
  out.c = -m.c / det;
  out.d = m.a / det;
  out.tx = -(out.a * m.tx + out.c * m.ty);
  out.ty = -(out.b * m.tx + out.d * m.ty);
  out.sz = 1.0f / m.sz;
  out.tz = -m.tz / m.sz;
  return true;
}

Affine LocalAffine(Vector3 pos, Quaternion rot, Vector3 scale) {
  const float rad = rot.angle * Mathf::PI / 180.0f;
  // Unrotated objects (nearly all) need no trigonometry: cos 0 = 1 and sin ±0 = ±0 exactly.
  const bool unrotated = rad == 0.0f;
  const float cs = unrotated ? 1.0f : std::cos(rad);
  const float sn = unrotated ? rad : std::sin(rad);
  Affine m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = pos.x;
  m.ty = pos.y;
  m.sz = scale.z;
  m.tz = pos.z;
  return m;
}

}  // namespace

void SiblingList::PushBack(Transform* t) {
  t->siblingIndex_ = static_cast<std::uint32_t>(items_.size());
  // A first child seldom stays alone: room for a few at once rather than growing by one.
  if (items_.capacity() == 0) items_.reserve(4);
  items_.push_back(t);
}

// Normally only a null is put in the child's place, so no other index shifts until Close. The
// search below serves a child whose stored index does not match; holes are closed before it so
// that the renumbering meets no null.
void SiblingList::Remove(Transform* t) {
  const std::size_t at = t->siblingIndex_;
  if (at < items_.size() && items_[at] == t) {
    items_[at] = nullptr;
    holes_ = true;
    return;
  }
  if (holes_) Close();
  auto it = std::find(items_.begin(), items_.end(), t);
  if (it == items_.end()) return;
  const auto from = static_cast<std::size_t>(it - items_.begin());
  items_.erase(it);
  for (std::size_t i = from; i < items_.size(); ++i) {
    items_[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
  }
}

// The index is clamped after the child is taken out: in A B C, moving A to 2 or beyond gives B C
// A. Entries before the lower of the two places keep their index. Returns false if the child is
// not in the list.
bool SiblingList::Move(Transform* t, int index) {
  if (holes_) Close();
  const int at = IndexOf(t);
  if (at < 0) return false;
  items_.erase(items_.begin() + at);
  const int clamped = std::clamp(index, 0, static_cast<int>(items_.size()));
  items_.insert(items_.begin() + clamped, t);
  const std::size_t from = static_cast<std::size_t>(std::min(at, clamped));
  for (std::size_t i = from; i < items_.size(); ++i) {
    items_[i]->siblingIndex_ = static_cast<std::uint32_t>(i);
  }
  return true;
}

int SiblingList::IndexOf(const Transform* t) const {
  const Items& list = items();
  const std::size_t at = t->siblingIndex_;
  if (at < list.size() && list[at] == t) return static_cast<int>(at);
  auto it = std::find(list.begin(), list.end(), t);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Slides the entries down in place with their order kept: A, null, C becomes A, C, and C gets
// index 1. The write position never passes the read position.
void SiblingList::Close() const {
  holes_ = false;
  std::size_t n = 0;
  for (Transform* t : items_) {
    if (!t) continue;
    t->siblingIndex_ = static_cast<std::uint32_t>(n);
    items_[n++] = t;
  }
  items_.resize(n);
}

void Transform::MarkStale() {
  worldStale_ = true;
  inverseState_ = InverseState::Stale;
  lossyKept_ = false;
  for (Transform* child : children_.items()) {
    // Whatever lies below a stale map is stale already, because composing a child's map asks for
    // its parent's first. That is why a stale child can be skipped.
    if (!child->worldStale_) child->MarkStale();
  }
}

void Transform::ComposeWorld() const {
  // Composed from the root down, as a walk up the parents would compose it.
  const Affine local = LocalAffine(localPosition_, localRotation_, localScale_);
  world_ = Then(parent_ ? parent_->World() : Affine{}, local);
  worldStale_ = false;
}

const Transform::Affine* Transform::KeepInverse() const {
  // A singular result is remembered too, so a flattened map is not inverted again until it is
  // marked stale.
  if (inverseState_ == InverseState::Stale) {
    inverseState_ = Invert(World(), inverse_) ? InverseState::Kept : InverseState::Singular;
  }
  return inverseState_ == InverseState::Kept ? &inverse_ : nullptr;
}

// Multiplies the scales axis by axis and ignores rotation: (2, 1) under a parent of (3, 1) gives
// (6, 1) even if the parent is turned by 90 degrees.
Vector3 Transform::ScaleUpTheTree() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::KeepLossyScale() const {
  const Vector3 s = ScaleUpTheTree();
  // Marks of changes above stop at a stale map: only a fresh one hears of them all.
  World();
  lossy_ = s;
  lossyKept_ = true;
  return s;
}

Quaternion Transform::rotation() const {
  // Angles are summed without wrapping: 200 under 200 gives 400.
  float a = localRotation_.angle;
  for (const Transform* p = parent_; p; p = p->parent_) a += p->localRotation_.angle;
  return {a};
}

void Transform::SetRotation(Quaternion world) {
  localRotation_.angle = world.angle - (parent_ ? parent_->rotation().angle : 0.0f);
  Moved();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Goes down one level per path part, taking the first child of that name, active or not. It does
// not return to try a later sibling with the same name.
Transform* Transform::Find(std::string_view name) const {
  const Transform* at = this;
  while (at) {
    const std::size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_.items()) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
    at = next;
    name = name.substr(slash + 1);
  }
  return nullptr;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
