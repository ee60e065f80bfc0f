// The renderer's walk over the scene (part of Scene).
#include <cmath>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/skeleton.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_sizes.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/ui_particle_emitter.h"

namespace engine {
namespace {

// Carries the callback and its context through a depth-first walk. An object's own drawables come
// before those of its children, and children go in sibling order, so a later call belongs on top.
// Group alpha is passed down by value, so one branch's groups do not affect its siblings.
struct Visitor {
  void (*fn)(void*, const Drawable&);
  void* ctx;

  // Rect if the object has one, else the sprite's native size, else a unit square;
  // both scaled by the world scale.
  static Vector2 SizeOf(const GameObject& go, std::string_view sprite, Vector3 scale) {
    // A rect's world size is returned as it is. Otherwise a native size of 2 x 1 at scale (-1.5,
    // 2) gives 3 x 2: the sign is dropped here and reported by Visit as a flip.
    if (go.hasRect()) return go.worldRectSize();
    Vector2 base{1.0f, 1.0f};
    if (auto native = SpriteSizes::Find(sprite)) base = *native;
    return {std::fabs(base.x * scale.x), std::fabs(base.y * scale.y)};
  }

  void Visit(const Transform& t, float groupAlpha) const {
    const GameObject& go = t.gameObject();
    // An inactive object ends the walk for its whole subtree.
    if (!go.activeInHierarchy()) return;
    if (const auto* group = go.GetComponent<CanvasGroup>()) {
      // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. A disabled group passes the
      // inherited alpha on unchanged.
      if (group->enabled()) groupAlpha *= group->alpha;
    }
    const Vector3 pos = t.position();
    const Vector3 scale = t.lossyScale();
    const float rot = t.rotation().angle;
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      const Component* c = go.GetComponentAt(i);
      if (!c->enabled()) continue;
      Drawable d;
      d.object = &go;
      d.center = pos.xy();
      d.rotation = rot;
      d.flipX = scale.x < 0.0f;
      d.flipY = scale.y < 0.0f;
      if (const auto* img = dynamic_cast<const Image*>(c)) {
        d.kind = DrawableKind::Image;
        d.sprite = img->sprite;
        d.size = SizeOf(go, img->sprite, scale);
        d.color = img->color;
        d.fillMethod = img->fillMethod;
        d.fillAmount = img->fillAmount;
        d.preserveAspect = img->preserveAspect;
      } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c)) {
        d.kind = DrawableKind::Sprite;
        d.sprite = sr->sprite;
        d.size = SizeOf(go, sr->sprite, scale);
        d.color = sr->color;
        // Two flips cancel: a sprite with flipX set under a negative x scale is drawn unflipped.
        d.flipX = d.flipX != sr->flipX;
        d.flipY = d.flipY != sr->flipY;
      } else if (const auto* txt = dynamic_cast<const Text*>(c)) {
        d.kind = DrawableKind::Text;
        d.text = txt->text;
        d.size = go.hasRect() ? go.worldRectSize() : Vector2{};
        d.color = txt->color;
        d.fontSize = txt->fontSize * std::fabs(scale.y);
        d.alignment = txt->alignment;
      } else if (const auto* sk = dynamic_cast<const Skeleton*>(c)) {
        if (sk->skin().empty()) continue;
        d.kind = DrawableKind::Skeleton;
        d.sprite = sk->spriteName();
        d.size = SizeOf(go, sk->spriteName(), scale);
        d.color = sk->color;
      } else if (const auto* em = dynamic_cast<const UIParticleEmitter*>(c)) {
        const bool fade = !em->attractor.Get();
        for (const auto& p : em->particles()) {
          // A particle whose age is still below zero is not drawn.
          if (!p.alive || p.age < 0.0f) continue;
          Drawable pd;
          pd.kind = DrawableKind::Particle;
          pd.object = &go;
          pd.center = p.position.xy();
          pd.size = {std::fabs(em->particleSize.x * scale.x),
                     std::fabs(em->particleSize.y * scale.y)};
          pd.sprite = em->particleSprite;
          pd.color = em->color;
          // Without an attractor, alpha falls linearly with age: at 0.5 of a travel time of 2 it
          // is multiplied by 0.75. A travel time of zero skips both the fade and the division.
          if (fade && em->travelTime > 0.0f) pd.color.a *= 1.0f - p.age / em->travelTime;
          pd.color.a *= groupAlpha;
          fn(ctx, pd);
        }
        // The particles went to fn one by one, so d, which has no picture here, must not follow
        // them.
        continue;
      } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
        if (!ps->isPlaying() || ps->sprite.empty()) continue;
        d.kind = DrawableKind::Sprite;
        d.sprite = ps->sprite;
        d.size = SizeOf(go, ps->sprite, scale);
      } else {
        continue;
      }
      // Applied after the branches, because one that assigns d.color would overwrite it.
      d.color.a *= groupAlpha;
      fn(ctx, d);
    }
    for (int k = 0; k < t.childCount(); ++k) Visit(*t.GetChild(k), groupAlpha);
  }
};

}  // namespace

// Every root starts again from a group alpha of 1.
void Scene::VisitDrawables(void (*fn)(void*, const Drawable&), void* ctx) const {
  const Visitor v{fn, ctx};
  for (const Transform* r : roots_.items()) v.Visit(*r, 1.0f);
}

}  // namespace engine
