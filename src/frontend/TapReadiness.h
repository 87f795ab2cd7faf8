// TapReadiness: whether a frame takes a tap: it shows something a finger can press, an enabled button in an
// active UI, or a collider the camera pick can hit (a spring's tap target, even while a tutorial hides the
// HUD). Both front ends measure a start to the first such frame.
#pragma once

namespace engine {
class World;
}

namespace frontend {

bool acceptsTaps(const engine::World& world);

}
