/*
 * Keeps the hand's image in step with _dragSprite, at once on a change and again each frame.
 */
#include "screens/tutorial_hand.h"

void TutorialHand::SetImage(std::string_view sprite) {
  _dragSprite = std::string(sprite);
  Refresh();
}

void TutorialHand::RemoveImage() {
  _dragSprite.clear();
  Refresh();
}

void TutorialHand::Update() { Refresh(); }

void TutorialHand::Refresh() {
  engine::Image* image = _dragObjectImage.Get();
  if (image == nullptr) return;
  const bool carries = !_dragSprite.empty();
  if (image->enabled() != carries) image->SetEnabled(carries);
  // The native size is set only when the sprite changes, not on each frame's refresh.
  if (!carries || image->sprite == _dragSprite) return;
  image->sprite = _dragSprite;
  image->SetNativeSize();
}
