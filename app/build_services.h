#pragma once

namespace engine {
class Engine;
}  // namespace engine

namespace app {

struct StallScene;

// The services, built after every screen and popup so their panels draw above them all:
// the ad facade with its wrapper's ids from the ads settings file (the shared ads SDK set
// to that file too), the house ad ("HouseAd", always active) with its hidden panel and
// the link from the links settings file, and in a development build the ads test panel,
// hidden, shown and hidden again by F2; the games service (its settings file read once
// for the run), its controller, the cloud save's toasts, the service's achievements list,
// what starts the run's cloud load, and the support links' handlers with the store page,
// feedback form and support address from the links settings file.
void BuildServices(engine::Engine& engine, StallScene& scene);

// What the services put on the screens, once those are built: on the title the sign-in
// and achievements buttons and the version label.
void BuildServicesOverScreens(engine::Engine& engine, StallScene& scene);

}  // namespace app
