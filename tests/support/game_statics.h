#pragma once

namespace test {

// Puts every static field of the game back to the value a new run of the game starts
// with: screen state and selected episode, wallets and counters of the saved progress,
// the stage's play flags, the customer count, the dragged items, the games service's
// activation and the back key's registered button.
// Fixtures call it before they build (a test may have left anything behind) and after.
void ResetGameStatics();

}  // namespace test
