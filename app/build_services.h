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
// hidden, shown and hidden again by F2.
void BuildServices(engine::Engine& engine, StallScene& scene);

}  // namespace app
