// LayoutEdits: the level editor's changes to a layout, each a pure function from a layout to a new one, or
// a sentence saying why it cannot be made.
//
// Every result is checked by the game's own loader as a draft (content::LevelChecks::Draft: a level may have
// no spawner yet and colours not yet in threes), so the editor never makes a layout the game would refuse;
// a change the loader refuses comes back as the loader's own message. Board points are snapped to the
// editor's grid (kGridStep, or kFineStep for nudges and typed values) and kept on the play field; a spawner
// always faces its rest point, which is the format's yaw rule, so the editor computes the yaw itself.
//
// Springs are numbered here in the order they come out: spring 0 first. The file keeps them the other way
// round (SpringColors<N> comes out first), which only the layout's colour vector sees.
#pragma once

#include "content/LevelLayout.h"

#include "engine/Result.h"

#include <glm/vec3.hpp>

namespace editor {

// The grid a tap on the board snaps to, and the finer one of nudges and typed coordinates.
inline constexpr float kGridStep = 0.5f;
inline constexpr float kFineStep = 0.1f;
// A new short spring's span (it arches half as high) and a bridge's, as the generator's spots have them.
inline constexpr float kShortSpan = 4.5f;
inline constexpr float kBridgeSpan = 7.6f;
// Shorter than this a bridge would not reach over a short spring beside it.
inline constexpr float kShortestBridge = 4.0f;
// A new spawner holds one trio of the colour in hand, so the totals stay in threes.
inline constexpr int kNewSpawnerSprings = 3;
// How near a tap must come to a spring (its line from the spawner to the rest point) to pick it.
inline constexpr float kPickReach = 0.9f;

enum class SpawnerKind { Short, Bridge };
enum class SpringEnd { Spawner, Rest };

using Edit = engine::Result<content::LevelLayout>;

// x and z rounded to `step` and kept on the play field; y on the board.
glm::vec3 snapToField(glm::vec3 point, float step = kGridStep);
// The yaw (degrees about +Y) of a spawner at `from` that faces `to`.
float facingYaw(glm::vec3 from, glm::vec3 to);
// The spawner whose spring passes nearest the point, within kPickReach; -1 when none does.
int spawnerNear(const content::LevelLayout& layout, glm::vec3 point);

// The layout as the loader checks a draft: itself, or the loader's first complaint ("spawners[2].yaw: ...").
Edit checkedDraft(content::LevelLayout layout);

// A new spawner at `at` (snapped), with kNewSpawnerSprings springs of `colour`. A short spring points away
// from the player (or towards, where the field ends); a bridge runs across the field towards its far side.
Edit placeSpawner(const content::LevelLayout& layout, glm::vec3 at, SpawnerKind kind, ColorOption colour);
// Moves the whole spring so that its spawner stands at `to` (the span and direction kept).
Edit moveSpawner(const content::LevelLayout& layout, int spawner, glm::vec3 to);
// Moves one end of the spring to `to`; the spawner turns to face its rest point. A span past the format's
// limits (1 to 8 units) comes back to the nearest allowed length along the same line: the moved end stops
// short (a tap aims), or with `exact` the moved end stays where it was put and the other end gives way (a
// typed coordinate is what the designer typed).
Edit moveEnd(const content::LevelLayout& layout, int spawner, SpringEnd end, glm::vec3 to, bool exact = false);
Edit removeSpawner(const content::LevelLayout& layout, int spawner);

Edit paintSpring(const content::LevelLayout& layout, int spawner, int spring, ColorOption colour);
// A spring of `colour` that comes out after the spawner's others.
Edit addSpring(const content::LevelLayout& layout, int spawner, ColorOption colour);
// Takes away the spring that comes out last; a spawner keeps at least one.
Edit removeSpring(const content::LevelLayout& layout, int spawner);
// The spawner's springs in the order they come out.
std::vector<ColorOption> springsInOrder(const content::SpawnerLayout& spawner);

Edit toggleLock(const content::LevelLayout& layout, int slot);
// The level's countdown (its timer-table entry), and for levels 1 to 5 the scene's countdown (0: none).
Edit setCountdown(const content::LevelLayout& layout, float seconds);
Edit setSceneCountdown(const content::LevelLayout& layout, float seconds);

// The card shown as the level starts (empty: none).
Edit setTip(const content::LevelLayout& layout, std::string_view tip);

// A layout to begin a level with: no spawner, no lock, the countdown the curve gives a level of that number.
content::LevelLayout emptyLevel(int level);

}
