// LoadingScene: the loading scene "LoadingScene": the `Loading` component that goes on to the next scene,
// under a "Loading..." label and the turning "LoadingMark".
#pragma once

namespace engine {
class World;
}

namespace content {

// `applicationStart`: this is the run's first loading (it goes to the menu, or on the very first start to
// play); later loadings continue to "MainGamePlay".
void buildLoadingScene(engine::World& world, bool applicationStart);

}
