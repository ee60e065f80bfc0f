/*
 * Resize picks one scale and the offsets that centre the picture; both conversions and the hit
 * test work from those alone.
 */
#include "app/letterbox.h"

#include <algorithm>

namespace app {

void Letterbox::Resize(int width, int height) {
  // At least 1, so the scale that ToReference divides by stays above zero.
  _width = std::max(1, width);
  _height = std::max(1, height);
  // The tighter side decides: 1600x720 gives min(1.25, 1) = 1, leaving bars 160 wide left and
  // right.
  _scale = std::min(static_cast<float>(_width) / kReferenceWidth,
                    static_cast<float>(_height) / kReferenceHeight);
  _offsetX = (static_cast<float>(_width) - kReferenceWidth * _scale) * 0.5f;
  _offsetY = (static_cast<float>(_height) - kReferenceHeight * _scale) * 0.5f;
}

Letterbox::Point Letterbox::ToReference(float x, float y, bool clamp) const {
  Point p{(x - _offsetX) / _scale, (y - _offsetY) / _scale};
  if (clamp) {
    p.x = std::clamp(p.x, 0.0f, kReferenceWidth);
    p.y = std::clamp(p.y, 0.0f, kReferenceHeight);
  }
  return p;
}

Letterbox::Point Letterbox::ToTarget(float refX, float refY) const {
  return Point{_offsetX + refX * _scale, _offsetY + refY * _scale};
}

bool Letterbox::Contains(float x, float y) const {
  const Point p = ToReference(x, y, false);
  return p.x >= 0.0f && p.x <= kReferenceWidth && p.y >= 0.0f && p.y <= kReferenceHeight;
}

}  // namespace app
