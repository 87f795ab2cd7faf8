// SpawnerTags: the spawners' numbers over the board, as the level file and its certificate count them
// (spawner 1 is the first in the file): a round badge over the top of each spring's arch, yellow for the
// selected one. The badges are UI on the editor's canvas, placed each frame where the camera shows the arch
// (raised clear of another badge or of a spring's count where they would meet), and take no presses.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <vector>

namespace editor {

class SpawnerTags final : public engine::Component {
public:
    void start() override;
    void lateUpdate() override;

private:
    struct Tag {
        engine::Ref<engine::UiRect> rect;
        engine::Ref<engine::UiImage> badge;
        engine::Ref<engine::UiText> number;
    };
    std::vector<Tag> m_tags;
};

}
