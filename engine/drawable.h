#pragma once

#include <string_view>

#include "engine/math.h"

namespace engine {

class GameObject;

enum class DrawableKind { Image, Sprite, Text, Skeleton, Particle };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// TopLeft: left-aligned lines from the rect's top, so text that grows keeps its first line.
enum class TextAlignment { Left, Center, Right, TopLeft };

// One thing to draw, as the renderer needs it, in tree order (later = on top).
// Views point into the scene: valid only during the visit.
struct Drawable {
  DrawableKind kind = DrawableKind::Image;
  const GameObject* object = nullptr;
  Vector2 center{};       // world units
  Vector2 size{};         // world units, always positive
  float rotation = 0.0f;  // degrees about z
  bool flipX = false;     // negative world x scale
  bool flipY = false;
  std::string_view sprite;  // sprite name (Image, Sprite, Skeleton: "skin/<skin>", Particle)
  Color color{};            // with the alpha of enclosing canvas groups applied
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  std::string_view text;  // Text only (UTF-8)
  float fontSize = 0.0f;  // reference pixels
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
