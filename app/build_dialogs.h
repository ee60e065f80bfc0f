#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace app {

struct StallScene;

// The story dialogs: the always-active "Dialogs" object with the dialog manager, and its
// dialog screen (a dim a press goes to, the two speakers' avatars, the player's speech box
// on the left and the other side's on the right, the story panels' skip button).
void BuildDialogs(engine::Scene& scene, StallScene& stall);

}  // namespace app
