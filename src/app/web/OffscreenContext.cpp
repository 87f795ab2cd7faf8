// Pictures in a web page: drawn by the page's own renderer on its WebGL2 canvas (which then shows that frame
// until the next one) and read back as the desktop reads its offscreen context.
#include "app/OffscreenShot.h"

#include "frontend/web/BrowserFrontEnd.h"

namespace app {

struct OffscreenShot::Context {
};

OffscreenShot::OffscreenShot() = default;

OffscreenShot::~OffscreenShot() = default;

engine::Result<frontend::Renderer*> OffscreenShot::renderer(glm::ivec2)
{
    if (frontend::Renderer* page = frontend::pageRenderer())
        return page;
    return engine::Error { "no picture can be drawn: the page has no WebGL2 canvas yet" };
}

}
