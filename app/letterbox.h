#pragma once

namespace app {

// Fits the 1280x720 reference screen into a window or a render target of any size,
// keeping its shape: bars fill the spare width or height. Our own mapping, so pointer
// positions and drawing agree exactly (no integer truncation of SDL's logical size).
class Letterbox {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  struct Point {
    float x = 0.0f;
    float y = 0.0f;
  };

  Letterbox() = default;
  Letterbox(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);

  // Window pixel to reference pixel (both y down); points in the bars land outside
  // [0,1280]x[0,720] and are clamped to the nearest edge when clamp is set.
  Point ToReference(float x, float y, bool clamp) const;
  Point ToTarget(float refX, float refY) const;

  float scale() const { return _scale; }
  float offsetX() const { return _offsetX; }
  float offsetY() const { return _offsetY; }
  int width() const { return _width; }
  int height() const { return _height; }
  bool Contains(float x, float y) const;

 private:
  int _width = 1280;
  int _height = 720;
  float _scale = 1.0f;
  float _offsetX = 0.0f;
  float _offsetY = 0.0f;
};

}  // namespace app
