#include "engine/event_system.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {
namespace {

GameObject* Live(ObjectId id) { return static_cast<GameObject*>(Object::Find(id)); }

ObjectId IdOf(const GameObject* go) { return go ? go->objectId() : ObjectId{}; }

template <class I>
constexpr ComponentTrait kTraitOf = ComponentTrait::PointerDown;  // IPointerDownHandler
template <>
constexpr ComponentTrait kTraitOf<IPointerUpHandler> = ComponentTrait::PointerUp;
template <>
constexpr ComponentTrait kTraitOf<IPointerClickHandler> = ComponentTrait::PointerClick;
template <>
constexpr ComponentTrait kTraitOf<IBeginDragHandler> = ComponentTrait::BeginDrag;
template <>
constexpr ComponentTrait kTraitOf<IDragHandler> = ComponentTrait::Drag;
template <>
constexpr ComponentTrait kTraitOf<IEndDragHandler> = ComponentTrait::EndDrag;
template <>
constexpr ComponentTrait kTraitOf<IDropHandler> = ComponentTrait::Drop;

template <class I>
bool Handles(const GameObject& go) {
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    Component* c = go.GetComponentAt(i);
    if (c->HasTrait(kTraitOf<I>) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// The first object from `from` up through its parents with an enabled handler of I.
template <class I>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    if (Handles<I>(t->gameObject())) return &t->gameObject();
  }
  return nullptr;
}

// A cast across to a handler interface costs hundreds of instructions for classes with
// several bases, and a drag asks for the same one on every move: answers are kept by the
// component's id, which names that one object for as long as it lives, one place for each
// id slot of a small table (a press goes over a handful of buttons and slots again and again).
template <class I>
I* HandlerOf(Component* c) {
  struct Kept {
    ObjectId id;
    I* handler = nullptr;
  };
  constexpr std::uint32_t kKept = 64;  // a power of two
  static Kept kept[kKept];
  const ObjectId id = c->objectId();
  Kept& k = kept[id.index & (kKept - 1)];
  if (k.id == id) return k.handler;
  I* h = dynamic_cast<I*>(c);
  k = {id, h};
  return h;
}

// Calls every enabled handler of I on the object; true if there was one.
template <class I, class F>
bool Execute(GameObject* go, F&& call) {
  if (!go || !go->activeInHierarchy()) return false;
  bool any = false;
  for (std::size_t i = 0; i < go->componentCount(); ++i) {
    Component* c = go->GetComponentAt(i);
    if (!c->HasTrait(kTraitOf<I>) || !c->isActiveAndEnabled()) continue;
    if (I* h = HandlerOf<I>(c)) {
      any = true;
      call(*h);
    }
  }
  return any;
}

}  // namespace

void EventSystem::ProcessQueue(Scene& scene) {
  std::swap(queue_, work_);
  for (const Queued& e : work_) {
    switch (e.type) {
      case Type::Down:
        Down(scene, e.pointerId, e.position);
        break;
      case Type::Move:
        Move(scene, e.pointerId, e.position);
        break;
      case Type::Up:
        Up(scene, e.pointerId, e.position);
        break;
      case Type::Key:
        keysDown_ |= 1u << static_cast<unsigned>(e.key);
        break;
    }
  }
  work_.clear();
}

bool EventSystem::GetKeyDown(KeyCode key) const {
  return (keysDown_ & (1u << static_cast<unsigned>(key))) != 0;
}

GameObject* PointerEventData::pointerCurrentRaycast() const {
  if (raycastOwed_) {
    currentRaycast_ = raycastOwed_->Raycast(position);
    raycastOwed_ = nullptr;
  }
  return currentRaycast_;
}

void EventSystem::Fill(PointerEventData& data, const Scene& scene) const {
  data.pointerId = pointerId_;
  data.position = position_;
  data.delta = delta_;
  data.pressPosition = pressPosition_;
  data.pointerPress = Live(clickHandler_);
  data.pointerDrag = Live(dragHandler_);
  data.currentRaycast_ = raycastOwed_ ? nullptr : Live(currentRaycast_);
  data.raycastOwed_ = raycastOwed_ ? &scene : nullptr;
  data.dragging = dragging_;
}

void EventSystem::Reset() {
  down_ = false;
  dragging_ = false;
  clickEligible_ = false;
  raycastOwed_ = false;
  pressTarget_ = downHandler_ = clickHandler_ = dragHandler_ = currentRaycast_ = ObjectId{};
  delta_ = {};
}

void EventSystem::Down(Scene& scene, int id, Vector2 pos) {
  if (down_) return;  // one pointer at a time
  Reset();
  down_ = true;
  pointerId_ = id;
  position_ = pressPosition_ = pos;
  GameObject* hit = scene.Raycast(pos);
  currentRaycast_ = pressTarget_ = IdOf(hit);
  GameObject* downObj = FindHandler<IPointerDownHandler>(hit);
  downHandler_ = IdOf(downObj);
  clickHandler_ = IdOf(FindHandler<IPointerClickHandler>(hit));
  clickEligible_ = clickHandler_.generation != 0;
  GameObject* drag = FindHandler<IDragHandler>(hit);
  if (!drag) drag = FindHandler<IBeginDragHandler>(hit);
  dragHandler_ = IdOf(drag);
  PointerEventData data;
  Fill(data, scene);
  Execute<IPointerDownHandler>(downObj, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(Scene& scene, int id, Vector2 pos) {
  if (!down_ || id != pointerId_) return;
  delta_ = pos - position_;
  position_ = pos;
  GameObject* src = Live(dragHandler_);
  const bool begins = !dragging_ && src && src->activeInHierarchy() &&
                      (pos - pressPosition_).magnitude() >= Input::kDragThreshold;
  // Only a drag reports what is under the pointer while it moves, and only to a handler that
  // asks; up and press look again.
  if (begins || dragging_) raycastOwed_ = true;
  if (begins) {
    dragging_ = true;
    clickEligible_ = false;  // a press that became a drag gives no click
    PointerEventData data;
    Fill(data, scene);
    Execute<IBeginDragHandler>(src, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
  }
  if (dragging_ && down_) {
    src = Live(dragHandler_);
    PointerEventData data;
    Fill(data, scene);
    Execute<IDragHandler>(src, [&](IDragHandler& h) { h.OnDrag(data); });
  }
}

void EventSystem::Up(Scene& scene, int id, Vector2 pos) {
  if (!down_ || id != pointerId_) return;
  delta_ = pos - position_;
  position_ = pos;
  GameObject* hit = scene.Raycast(pos);
  currentRaycast_ = IdOf(hit);
  raycastOwed_ = false;
  PointerEventData data;
  Fill(data, scene);
  GameObject* downObj = Live(downHandler_);
  GameObject* upObj = downObj ? downObj : Live(clickHandler_);
  Execute<IPointerUpHandler>(upObj, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  if (clickEligible_ && !dragging_) {
    GameObject* click = Live(clickHandler_);
    if (click && FindHandler<IPointerClickHandler>(hit) == click) {
      Execute<IPointerClickHandler>(click,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
  }
  if (dragging_) {
    // Drop on the target first, then the source's drag end, in this same release.
    GameObject* dropObj = FindHandler<IDropHandler>(hit);
    Execute<IDropHandler>(dropObj, [&](IDropHandler& h) { h.OnDrop(data); });
    GameObject* src = Live(dragHandler_);
    Execute<IEndDragHandler>(src, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  Reset();
}

void EventSystem::CancelDrag(Scene& scene) {
  if (!down_) return;
  const bool wasDragging = dragging_;
  PointerEventData data;
  Fill(data, scene);
  GameObject* src = Live(dragHandler_);
  Reset();  // first, so an end-drag handler that asks sees no drag under way
  if (wasDragging) {
    data.dragging = false;
    Execute<IEndDragHandler>(src, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
}

}  // namespace engine
