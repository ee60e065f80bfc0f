#pragma once

#include "core/audio_manager.h"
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

// One drag of a token out of a drink or topping station: the token comes from its pool,
// follows the pointer under the drag container, and goes back to its station and pool
// unless a drop target took it (and cleared the kind's reference).
template <class Token>
class StationDrag {
 public:
  // The station's own picture, its hit area; it stops catching hits during the drag.
  engine::Ref<engine::Image> image;

  Token* Begin(engine::Component& station, const engine::Template<Token>* tokenTemplate,
               engine::Ref<Token>& dragged, const char* grabSound) {
    AudioManager::Play(grabSound);
    if (ServeHelper* helper = ServeHelper::Instance) helper->ResetHelperCD();
    if (!tokenTemplate) {
      engine::Log::Warning("Station: the catalog has no token template");
      return nullptr;
    }
    const engine::Vector3 stationPosition = station.transform().position();
    Token* token = ObjectPool::Spawn(*tokenTemplate, stationPosition);
    if (!token) return nullptr;
    dragged = token;
    return token;
  }

  // After the token's set-up: under the drag container, the start remembered.
  void Hold(engine::Component& station, Token& token) {
    token.transform().SetParent(KitchenDrag::DragContainer(), true);
    startPosition_ = station.transform().position();
    startParent_ = token.transform().parent();
    if (engine::Image* own = image.Get()) own->raycastTarget = false;
  }

  void Move(const engine::Ref<Token>& dragged, const engine::PointerEventData& eventData) {
    Token* token = dragged.Get();
    if (!token) return;
    engine::Transform& t = token->transform();
    t.SetPosition(KitchenDrag::PointerWorld(eventData, t.position().z));
  }

  void End(engine::Ref<Token>& dragged, const char* returnSound) {
    if (engine::Image* own = image.Get()) own->raycastTarget = true;
    Token* token = dragged.Get();
    if (!token) return;  // a drop target took it
    if (token->transform().parent() == startParent_.Get()) {
      AudioManager::Play(returnSound);
      token->transform().SetPosition(startPosition_);
      ObjectPool::Recycle(token);
    }
    dragged = nullptr;
  }

 private:
  engine::Vector3 startPosition_{};
  engine::Ref<engine::Transform> startParent_;
};
