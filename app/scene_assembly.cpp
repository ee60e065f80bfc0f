#include "app/scene_assembly.h"

#include "app/build_core.h"
#include "app/build_customers.h"
#include "app/build_kitchen.h"
#include "app/build_screens.h"
#include "app/build_services.h"
#include "app/build_shop.h"
#include "app/build_stage.h"
#include "app/build_stall_background.h"
#include "app/build_tutorial.h"
#include "app/event_printer.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/main_thread_dispatcher.h"

namespace app {

void BuildScene(engine::Engine& engine, StallScene& scene) {
  // What the services' SDKs hand to the main thread runs at the start of this engine's frames.
  platform::MainThreadDispatcher::Instance().Attach(engine);
  engine::BuildScope scope(engine.scene());
  scene.links = LinkSettings::Read();
  // One call per area, back to front.
  BuildCore(engine, scene);
  BuildStallBackground(engine, scene);
  BuildStage(engine, scene);
  BuildCustomers(engine, scene);
  BuildKitchen(engine, scene);
  BuildShop(engine, scene);
  BuildServices(engine, scene);
  BuildEventPrinter(engine, scene);
  BuildScreens(engine, scene);
  BuildServicesOverScreens(engine, scene);
  BuildTutorial(engine, scene);
  // Whatever is dragged draws above every area.
  scene.dragContainer->transform().SetAsLastSibling();
}

}  // namespace app
