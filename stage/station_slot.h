#pragma once

#include "core/audio_manager.h"
#include "core/item_enums.h"
#include "core/item_manager.h"
#include "core/object_pool.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/ref.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "stage/kitchen_drag.h"
#include "stage/serve_helper.h"

// A drink or topping station. A drag on it takes a token from the catalog's pool, sets it
// up as this station's item, and the token follows the pointer under the drag container;
// it goes back to its station and pool unless a drop target took it (and cleared the
// kind's reference). The kinds differ only in what `Kind` names:
//   Kind::Dragged()          the kind's reference to the token being dragged
//   Kind::TokenTemplate(c)   the catalog's token template
//   Kind::kGrabSound, kReturnSound
//   ItemType()               the item the token is set up as
template <class Kind, class Token>
class StationSlot : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  FOOD_TYPE _foodType = FOOD_TYPE::MORQUEL_MANGKOK;

  void OnBeginDrag(const engine::PointerEventData&) override {
    AudioManager::Play(Kind::kGrabSound);
    if (ServeHelper* helper = ServeHelper::Instance) helper->ResetHelperCD();
    const ItemManager* catalog = ItemManager::Instance;
    const engine::Template<Token>* tokenTemplate =
        catalog ? Kind::TokenTemplate(*catalog) : nullptr;
    if (!tokenTemplate) {
      engine::Log::Warning("Station: the catalog has no token template");
      return;
    }
    Token* token = ObjectPool::Spawn(*tokenTemplate, transform().position());
    if (!token) return;
    Kind::Dragged() = token;
    token->SetUp(_foodType, static_cast<const Kind&>(*this).ItemType());
    token->transform().SetParent(KitchenDrag::DragContainer(), true);
    _startPosition = transform().position();
    _startParent = token->transform().parent();
    if (engine::Image* own = _image.Get()) own->raycastTarget = false;
  }

  void OnDrag(const engine::PointerEventData& eventData) override {
    Token* token = Kind::Dragged().Get();
    if (!token) return;
    engine::Transform& t = token->transform();
    t.SetPosition(KitchenDrag::PointerWorld(eventData, t.position().z));
  }

  void OnEndDrag(const engine::PointerEventData&) override {
    if (engine::Image* own = _image.Get()) own->raycastTarget = true;
    Token* token = Kind::Dragged().Get();
    if (!token) return;  // a drop target took it
    if (token->transform().parent() == _startParent.Get()) {
      AudioManager::Play(Kind::kReturnSound);
      token->transform().SetPosition(_startPosition);
      ObjectPool::Recycle(token);
    }
    Kind::Dragged() = nullptr;
  }

 protected:
  // The station's own picture is its hit area; it stops catching hits during the drag.
  void Awake() override { _image = GetComponent<engine::Image>(); }

 private:
  engine::Ref<engine::Image> _image;
  engine::Vector3 _startPosition{};
  engine::Ref<engine::Transform> _startParent;
};
