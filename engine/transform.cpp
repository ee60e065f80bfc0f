#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {
namespace {

// 2D affine map: world = M * local + t (z: scaled and offset separately).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
  float tx = 0, ty = 0;
  float sz = 1, tz = 0;

  Vector3 Apply(Vector3 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
  }
  Affine Then(const Affine& local) const {  // this ∘ local
    Affine r;
    r.a = a * local.a + c * local.b;
    r.b = b * local.a + d * local.b;
    r.c = a * local.c + c * local.d;
    r.d = b * local.c + d * local.d;
    r.tx = a * local.tx + c * local.ty + tx;
    r.ty = b * local.tx + d * local.ty + ty;
    r.sz = sz * local.sz;
    r.tz = sz * local.tz + tz;
    return r;
  }
  bool Invert(Affine& out) const {
    const float det = a * d - b * c;
    if (det == 0.0f || sz == 0.0f) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    out.sz = 1.0f / sz;
    out.tz = -tz / sz;
    return true;
  }
};

Affine LocalAffine(Vector3 pos, Quaternion rot, Vector3 scale) {
  const float rad = rot.angle * Mathf::PI / 180.0f;
  const float cs = std::cos(rad), sn = std::sin(rad);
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

Affine WorldAffine(const Transform* t) {
  if (!t) return {};
  return WorldAffine(t->parent())
      .Then(LocalAffine(t->localPosition(), t->localRotation(), t->localScale()));
}

}  // namespace

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Quaternion Transform::rotation() const {
  float a = localRotation_.angle;
  for (const Transform* p = parent_; p; p = p->parent_) a += p->localRotation_.angle;
  return {a};
}

void Transform::SetRotation(Quaternion world) {
  localRotation_.angle = world.angle - (parent_ ? parent_->rotation().angle : 0.0f);
}

Vector3 Transform::TransformPoint(Vector3 local) const { return WorldAffine(this).Apply(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Affine inv;
  if (!WorldAffine(this).Invert(inv)) return Vector3::zero();
  return inv.Apply(world);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
  const Transform* at = this;
  while (at) {
    const std::size_t slash = name.find('/');
    const std::string_view part = name.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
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

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

}  // namespace engine
