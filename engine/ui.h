#pragma once

// Every UI component.
#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/paged_scroll_view.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_sizes.h"
#include "engine/text.h"
#include "engine/ui_particle_emitter.h"
