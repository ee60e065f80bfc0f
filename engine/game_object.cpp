#include "engine/game_object.h"

#include "engine/canvas_group.h"
#include "engine/engine.h"
#include "engine/engine_impl.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/pointer.h"
#include "engine/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Components go first (they may look at their object while dying), last added first.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The walks and the hit list hold only what is active in the hierarchy: Refresh notes the
  // change when that moves, and nothing else needs noting.
  scene_->Refresh(*this);
}

namespace {
std::uint16_t EventTraitsOf(Component* c) {
  std::uint16_t t = 0;
  auto add = [&](bool has, ComponentTrait bit) {
    if (has) t |= TraitBit(bit);
  };
  add(dynamic_cast<IPointerDownHandler*>(c) != nullptr, ComponentTrait::PointerDown);
  add(dynamic_cast<IPointerUpHandler*>(c) != nullptr, ComponentTrait::PointerUp);
  add(dynamic_cast<IPointerClickHandler*>(c) != nullptr, ComponentTrait::PointerClick);
  add(dynamic_cast<IBeginDragHandler*>(c) != nullptr, ComponentTrait::BeginDrag);
  add(dynamic_cast<IDragHandler*>(c) != nullptr, ComponentTrait::Drag);
  add(dynamic_cast<IEndDragHandler*>(c) != nullptr, ComponentTrait::EndDrag);
  add(dynamic_cast<IDropHandler*>(c) != nullptr, ComponentTrait::Drop);
  add(dynamic_cast<Graphic*>(c) != nullptr, ComponentTrait::Graphic);
  add(dynamic_cast<CanvasGroup*>(c) != nullptr, ComponentTrait::CanvasGroup);
  return t;
}
}  // namespace

void GameObject::Attach(std::unique_ptr<Component> component, std::uint16_t frameTraits,
                        std::uint16_t& eventTraits) {
  Component& c = *component;
  if (eventTraits == kTraitsUnknown) eventTraits = EventTraitsOf(&c);
  c.traits_ = static_cast<std::uint16_t>(frameTraits | eventTraits);
  c.gameObject_ = this;
  // Most objects carry a few components: room for them at once rather than growing by one.
  if (components_.capacity() == 0) components_.reserve(kComponentsAtFirst);
  components_.push_back(std::move(component));
  const int graphic = c.HasTrait(ComponentTrait::Graphic) ? 1 : 0;
  const int frames = c.HasFrameCallback() ? 1 : 0;
  graphicsHere_ += graphic;
  if (graphic && !firstGraphic_) firstGraphic_ = &c;
  framesHere_ += frames;
  scene_->Count(&transform_, frames, graphic);
  scene_->Changed(*this);
  if (!dying_) scene_->SyncComponent(c);
}

void Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  object->scene().engine().impl().destroyQueue.push_back(object->objectId());
}

void Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  component->gameObject().scene().engine().impl().destroyComponents.push_back(
      component->objectId());
}

}  // namespace engine
