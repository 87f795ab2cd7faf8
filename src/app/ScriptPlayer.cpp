/*
 * Carries out a parsed play script one command at a time against a running game, stepping frames
 * through the headless runner and stopping at the first command that fails. The run loop hands
 * each command to a dispatcher that answers true to go on, false to stop, or an error, and the
 * loop adds the script line and the command's name to that error. Handlers change the game only
 * through its World, the runner and the clock, so what one command leaves behind (scene, focus,
 * stored values, clock shift) is what the next one meets. Commands that name an object share a
 * single lookup, and reports go to the output handed in at construction.
 */
#include "ScriptPlayer.h"

#include "CanvasPoint.h"
#include "CommandLine.h"
#include "Game.h"

#include "game/level/GameManager.h"
#include "game/springs/SpringController.h"
#include "game/state/StoredKeys.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/NumberText.h"
#include "engine/Collider.h"
#include "engine/HeadlessRunner.h"
#include "engine/KeyPress.h"
#include "engine/KeyValueStore.h"
#include "engine/TextEditing.h"
#include "engine/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiPulse.h"
#include "engine/ui/UiTransition.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace app {

namespace {

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// How long a tap of play-order waits for its spring (being drawn in, covered, its spot still taken).
constexpr double kPlayOrderPatienceSeconds = 5;
// How long play-order lets the last springs land and merge (at the fastest paces many wait in the air for
// the row), and then waits for the level's outcome.
constexpr double kPlayOrderSettleSeconds = 60;
// Longer than the 0.6 s after which a full row loses, so a loss that is already due still makes it
// into the printed report.
constexpr double kPlayOrderVerdictSeconds = 1;

// Rounds to the nearest frame instead of cutting off: 0.5 s at a frame of 1/60 s gives 30, even
// when the float frame length makes the quotient come out a hair under 30.
int framesFor(double seconds, float frameDelta)
{
    return static_cast<int>(std::llround(seconds / static_cast<double>(frameDelta)));
}

// The stored value as --prefs prints it, with its type.
std::string describeStored(const engine::KeyValueStore& store, std::string_view key)
{
    // The key must exist, since typeOf is dereferenced without a check; expect() asks hasKey
    // before it calls this.
    switch (*store.typeOf(key)) {
    case engine::ValueType::Int:
        return "int " + std::to_string(store.getInt(key));
    case engine::ValueType::Float: {
        char text[32];
        auto end = engine::toChars(text, text + sizeof text, store.getFloat(key)).ptr;
        return "float " + std::string(text, end);
    }
    case engine::ValueType::Text:
        return "text " + inQuotes(store.getText(key));
    }
    return "?";
}

// Whether the stored value is the one written, read as the stored type.
bool storedEquals(const engine::KeyValueStore& store, std::string_view key, std::string_view written)
{
    // Numbers must be used up to the last character: for an int key "5" matches a stored 5, while
    // "5x" stops early and "" does not parse, so both count as unequal. As in describeStored, the
    // key must exist.
    const char* end = written.data() + written.size();
    switch (*store.typeOf(key)) {
    case engine::ValueType::Int: {
        std::int32_t value = 0;
        auto [stop, error] = std::from_chars(written.data(), end, value);
        return error == std::errc {} && stop == end && value == store.getInt(key);
    }
    case engine::ValueType::Float: {
        float value = 0;
        auto [stop, error] = engine::fromChars(written.data(), end, value);
        // The written number is parsed to a float before comparing, so both sides have the same
        // precision; compared as a double, 0.1 would differ from the float nearest to it.
        return error == std::errc {} && stop == end && value == store.getFloat(key);
    }
    case engine::ValueType::Text:
        return store.getText(key) == written;
    }
    return false;
}

// "NAME[k]": the k-th active object of that name in scene order; else the first, by name or path.
engine::Result<engine::GameObject*> findNamed(engine::World& world, const std::string& written)
{
    std::string name = written;
    long index = 1;
    // "Spring[3]" has its bracket at 6 and a length of 9, so one digit, "3", is cut out and the
    // name becomes "Spring". A bracket at position 0 is no index, and such a text is looked up as
    // a plain name. A text with an index skips the path lookup and is matched by object name
    // alone.
    if (const auto open = written.rfind('['); open != std::string::npos && open > 0 && written.back() == ']') {
        const std::string_view digits = std::string_view(written).substr(open + 1, written.size() - open - 2);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (digits.empty() || error != std::errc {} || end != digits.data() + digits.size() || index < 1)
            return engine::Error { "the number in [] must be a whole number from 1" };
        name = written.substr(0, open);
    } else if (engine::GameObject* found = world.find(written)) {
        return found;
    }
    engine::GameObject* found = nullptr;
    long seen = 0;
    // Counting happens last in the condition, so objects with another name or already being
    // destroyed take no number. The walk ends at the match; without one it has seen the whole
    // scene, which makes the count in the error below a full one: Spring[10] among nine reports 9.
    world.visitActive([&](engine::GameObject& object) {
        if (object.name() == name && !object.isDestroying() && ++seen == index)
            found = &object;
        return found == nullptr;
    });
    if (!found && seen == 0)
        return engine::Error { "no active object is named " + inQuotes(name) + " (controls lists what can be tapped)" };
    if (!found)
        return engine::Error { "there are " + std::to_string(seen) + " active objects named " + inQuotes(name) + ", not " + std::to_string(index) };
    return found;
}

// Whether the object is a control that would respond now: a button must also be interactable and a
// text input must accept typing, while a slider only has to be active and enabled. Whether
// something covers it is not asked here; tappableNames checks that through screenPointOf.
bool isControl(const engine::GameObject& object)
{
    const auto* button = object.getComponent<engine::UiButton>();
    const auto* slider = object.getComponent<engine::UiSlider>();
    const auto* input = object.getComponent<engine::UiTextInput>();
    return (button && button->isActiveAndEnabled() && button->interactable) || (slider && slider->isActiveAndEnabled())
        || (input && input->takesTyping());
}

// One enabled collider is enough, but the IgnoreRaycast layer rules the object out whatever
// colliders it has.
bool hasPickableCollider(const engine::GameObject& object)
{
    if (object.layer() == engine::Layers::IgnoreRaycast)
        return false;
    for (const engine::Collider* collider : object.getComponents<engine::Collider>()) {
        if (collider->enabled())
            return true;
    }
    return false;
}

}

// The game and the runner are kept by reference and the output as a bare pointer that is never
// closed here, so all three must stay valid for as long as the player is used.
ScriptPlayer::ScriptPlayer(Game& game, engine::HeadlessRunner& runner, LevelAutoplayOptions autoplay, std::FILE* out)
    : m_game(game)
    , m_runner(runner)
    , m_autoplay(std::move(autoplay))
    , m_out(out)
{
}

engine::Result<void> ScriptPlayer::run(const PlayScript& script)
{
    for (const ScriptCommand& command : script.commands) {
        auto performed = perform(command);
        // Checked after each command, whether it succeeded or not, because the breach may have
        // happened in frames the command stepped without noticing. It replaces the command's own
        // error, as the breach is the more basic fault.
        if (m_accounting && m_accounting->breached())
            performed = engine::Error { "the spring accounting was breached at frame " + std::to_string(m_accounting->breach().frame) + " (above)" };
        if (!performed) {
            std::string what(verbName(command.verb));
            if (!command.name.empty())
                what += " " + command.name;
            return engine::Error { "script line " + std::to_string(command.line) + ": " + what + ": " + performed.error() };
        }
        // A quit asked for by the game itself ends the script the same way as a quit line: without
        // error, and with the remaining commands left undone.
        if (!*performed || m_game.world().quitRequested())
            return {};
    }
    return {};
}

// Handlers that can fail put their result in done, which is turned into the answer after the
// switch; verbs that cannot fail leave it as success. Quit is the one verb that returns false.
engine::Result<bool> ScriptPlayer::perform(const ScriptCommand& command)
{
    engine::World& world = m_game.world();
    engine::Result<void> done;
    switch (command.verb) {
    case ScriptVerb::Frames:
        m_runner.step(static_cast<int>(command.number));
        break;
    case ScriptVerb::Wait:
        m_runner.step(framesFor(command.number, m_runner.frameDelta()));
        break;
    case ScriptVerb::UntilScene:
        done = untilScene(command);
        break;
    case ScriptVerb::Tap:
        done = tap(command);
        break;
    case ScriptVerb::TapAt:
        done = tapAt(command);
        break;
    case ScriptVerb::TapSpawner:
        done = tapSpawner(command);
        break;
    case ScriptVerb::PlayOrder:
        done = playOrder(command);
        break;
    case ScriptVerb::Type:
        done = typeText(command);
        break;
    case ScriptVerb::Controls:
        printControls();
        break;
    case ScriptVerb::Back:
        // Input is only queued here, so a frame is stepped at once to let the game take it in
        // before the next command looks at the result.
        world.input().pushBackKey();
        m_runner.step();
        break;
    case ScriptVerb::Pause:
        // As a phone going to the background: focus goes first, then the pause.
        world.setApplicationFocused(false);
        world.setApplicationPaused(true);
        break;
    case ScriptVerb::Resume:
        // The reverse order of Pause. Neither verb steps a frame, so the game runs on only with
        // the next command that does; ScriptRecorder counts its waits on that.
        world.setApplicationPaused(false);
        world.setApplicationFocused(true);
        break;
    case ScriptVerb::Clock:
        done = moveClock(command);
        break;
    case ScriptVerb::Autoplay:
        done = autoplay();
        break;
    case ScriptVerb::Expect:
        done = expect(command);
        break;
    case ScriptVerb::ExpectScene:
        if (world.activeScene() != command.name)
            return engine::Error { "the active scene is " + inQuotes(world.activeScene()) };
        break;
    case ScriptVerb::Screenshot:
        done = m_shots.write(world, command.name);
        break;
    case ScriptVerb::Audit:
        done = audit(command);
        break;
    case ScriptVerb::Key:
        if (auto key = engine::parseKeyPress(command.name))
            world.input().pushKey(*key);
        m_runner.step();
        break;
    case ScriptVerb::ExpectText:
        done = expectText(command);
        break;
    case ScriptVerb::Quit:
        return false;
    }
    if (!done)
        return engine::Error { done.error() };
    return true;
}

void ScriptPlayer::settleUi()
{
    // Panels pop in and beats settle within a second; a screen is judged as it stands, not mid-move.
    constexpr int kMostFrames = 90;
    engine::World& world = m_game.world();
    // Running out of the 90 frames (1.5 s at 1/60 s) is no error: a pulse that beats without end
    // would otherwise hold the audit forever, so the screen is then judged as it is.
    m_runner.stepUntil(
        [&world] {
            bool moving = false;
            world.visitActive([&moving](engine::GameObject& object) {
                const auto* transition = object.getComponent<engine::UiTransition>();
                const auto* pulse = object.getComponent<engine::UiPulse>();
                // A plain assignment is enough, because the visit ends at the first moving object
                // and no later, still object can overwrite the true.
                moving = (transition && transition->isActiveAndEnabled()
                             && (transition->state() == engine::UiTransition::State::Showing
                                 || transition->state() == engine::UiTransition::State::Hiding))
                    || (pulse && pulse->isActiveAndEnabled() && pulse->beating());
                return !moving;
            });
            return !moving;
        },
        kMostFrames);
}

engine::Result<void> ScriptPlayer::audit(const ScriptCommand& command)
{
    // Must come before the report is taken, or controls still sliding in would be measured
    // halfway.
    settleUi();
    auto report = m_shots.audit(m_game.world());
    if (!report)
        return engine::Error { report.error() };
    // The report is moved to the observer, so nothing below may read it after this; with an
    // observer set, nothing is printed either.
    if (m_auditObserver) {
        m_auditObserver(command.name, std::move(*report));
        return {};
    }
    std::fprintf(m_out, "audit %s: %d controls, %d texts, %zu faults\n", command.name.c_str(), report->controls, report->texts,
        report->faults.size());
    if (report->faults.empty())
        return {};
    std::string faults = std::to_string(report->faults.size()) + (report->faults.size() == 1 ? " fault" : " faults");
    for (const frontend::AuditFault& fault : report->faults)
        faults += "\n  " + fault.line();
    return engine::Error { faults };
}

engine::Result<void> ScriptPlayer::expectText(const ScriptCommand& command)
{
    auto object = findNamed(m_game.world(), command.name);
    if (!object)
        return engine::Error { object.error() };
    // The object's own text wins over a child's, so a button can be named directly to check the
    // label that sits below it.
    const engine::UiText* shown = (*object)->getComponent<engine::UiText>();
    if (!shown)
        shown = (*object)->getComponentInChildren<engine::UiText>();
    if (!shown)
        return engine::Error { inQuotes(command.name) + " shows no text" };
    if (shown->text != command.value)
        return engine::Error { "it shows " + inQuotes(shown->text) + ", not " + inQuotes(command.value) };
    return {};
}

engine::Result<void> ScriptPlayer::untilScene(const ScriptCommand& command)
{
    engine::World& world = m_game.world();
    // A scene that is already active passes without a frame being stepped, so the line costs no
    // game time.
    if (world.activeScene() == command.name)
        return {};
    const int frames = framesFor(command.number, m_runner.frameDelta());
    if (m_runner.stepUntil([&] { return world.activeScene() == command.name; }, frames))
        return {};
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", command.number);
    return engine::Error { "still in " + inQuotes(world.activeScene()) + " after " + seconds + " s" };
}

engine::Result<void> ScriptPlayer::tap(const ScriptCommand& command)
{
    auto object = findNamed(m_game.world(), command.name);
    if (!object)
        return engine::Error { object.error() };
    return m_runner.tapObject(**object);
}

engine::Result<void> ScriptPlayer::tapAt(const ScriptCommand& command)
{
    // Script points are in canvas units and are converted with the current screen size, so the
    // same line hits the same spot of the layout at another window size. Hitting nothing is not an
    // error.
    const glm::vec2 canvas(static_cast<float>(command.number), static_cast<float>(command.second));
    m_runner.tapAt(screenFromCanvas(canvas, m_game.world().screenSize()));
    return {};
}

engine::Result<void> ScriptPlayer::tapSpawner(const ScriptCommand& command)
{
    auto tapped = play::tapSpawner(m_runner, static_cast<int>(command.number));
    if (!tapped)
        return engine::Error { tapped.error() };
    return {};
}

engine::Result<void> ScriptPlayer::playOrder(const ScriptCommand& command)
{
    engine::World& world = m_game.world();
    const play::PaceOptions pace { command.number, kPlayOrderPatienceSeconds };
    const double started = world.time().time();
    play::PacedOrder order(m_runner, command.order, pace);
    // Leaves room for the worst case, in which each tap uses up its interval and its whole
    // patience, plus one second: 10 taps at 0.5 s get 10 * 5.5 + 1 = 56 s, or 3360 frames at 1/60
    // s.
    const int frames = framesFor(static_cast<double>(command.order.size()) * (pace.every + pace.patience) + 1, m_runner.frameDelta());
    order.run(frames);
    // Asked before finished(), so that an order that gave up reports its own problem and not a
    // mere lack of frames.
    if (order.failed())
        return engine::Error { order.problem() };
    if (!order.finished())
        return engine::Error { "the order did not finish in " + std::to_string(frames) + " frames" };
    const double tapping = world.time().time() - started;
    // The last springs land and merge, then the level's arbiter has its say (a full row loses after 0.6 s).
    GameManager* manager = nullptr;
    // Looks the manager up anew on each call, since a scene change during the wait can remove it
    // and a kept pointer would dangle. The call also refreshes manager, which the report below
    // reads. No manager counts as decided: there is no level left to wait for.
    auto decided = [&] {
        engine::GameObject* object = world.find("GameManager");
        manager = object ? object->getComponent<GameManager>() : nullptr;
        return !manager || manager->won() || manager->failedOnce;
    };
    if (!decided()) {
        // Two waits in a row: first until the row has come to rest or the outcome is known, then,
        // if it is still open, a short one for the verdict. A level that is neither won nor lost
        // after both is reported as going on, which is not a failure.
        m_runner.stepUntil([&] { return decided() || play::rowSettled(world); }, framesFor(kPlayOrderSettleSeconds, m_runner.frameDelta()));
        if (!decided())
            m_runner.stepUntil(decided, framesFor(kPlayOrderVerdictSeconds, m_runner.frameDelta()));
    }
    char line[160];
    std::snprintf(line, sizeof line, "play-order: %zu taps, one every %g s, in %.1f s; ", order.taps().size(), command.number, tapping);
    std::string text = line;
    const int level = world.store().getInt(keys::MyLevel, 0);
    if (!manager)
        text += "no level is in play now";
    else if (manager->won())
        text += "level " + std::to_string(level) + " won";
    else if (manager->failedOnce)
        text += "level " + std::to_string(level) + " lost";
    else
        text += "level " + std::to_string(level) + " goes on";
    const auto row = play::rowColours(world);
    if (manager && row.empty())
        text += ", the row empty";
    // The first entry brings the lead-in and later ones a comma: Red and Blue give ", the row
    // holds Red, Blue".
    for (std::size_t i = 0; i < row.size(); ++i)
        text += (i == 0 ? ", the row holds " : ", ") + row[i];
    std::fprintf(m_out, "%s\n", text.c_str());
    std::fflush(m_out);
    return {};
}

engine::Result<void> ScriptPlayer::typeText(const ScriptCommand& command)
{
    auto object = findNamed(m_game.world(), command.name);
    if (!object)
        return engine::Error { object.error() };
    // Held in a Ref because the tap and the typing step frames in which the game may destroy the
    // input; that is why it is tested again after each of them.
    engine::Ref<engine::UiTextInput> input((*object)->getComponent<engine::UiTextInput>());
    if (!input)
        return engine::Error { inQuotes(command.name) + " is not a text input" };
    if (auto tapped = m_runner.tapObject(**object); !tapped)
        return tapped;
    if (!input || !input->focused())
        return engine::Error { "the tap did not give it the keyboard focus (it takes no typing now)" };
    engine::Input& keys = m_game.world().input();
    // One erase for each character, not each byte, as a character may take several bytes. The
    // erases are queued ahead of the new text and both go in with the single step below, so the
    // old content is gone before the typing starts.
    for (std::size_t i = engine::characterCount(input->text()); i > 0; --i)
        keys.pushEraseBack();
    keys.pushText(command.value);
    m_runner.step();
    if (!input)
        return engine::Error { "the text input went away while it was typed into" };
    if (input->text() != command.value)
        return engine::Error { "the input holds " + inQuotes(input->text()) + ", not all of " + inQuotes(command.value) + " (it takes "
            + (input->characterLimit ? "at most " + std::to_string(input->characterLimit) + " " : std::string()) + "printable characters)" };
    return {};
}

engine::Result<void> ScriptPlayer::moveClock(const ScriptCommand& command)
{
    const engine::TimeSpan by = engine::TimeSpan::fromSeconds(command.number);
    // The limit applies to the sum of all moves so far, in either direction, and is checked before
    // anything changes: a first jump of 2000000000 s passes, a second one would make 4000000000
    // and is refused.
    const double total = (m_game.clock().shift() + by).totalSeconds();
    if (std::fabs(total) > kMaxClockOffsetSeconds)
        return engine::Error { "the clock would stand more than about 100 years off (3155760000 s); it stays where it is" };
    m_game.clock().move(by);
    return {};
}

engine::Result<void> ScriptPlayer::autoplay()
{
    auto played = autoplayLevel(m_runner, m_autoplay);
    if (!played)
        return engine::Error { played.error() };
    // Printed before the outcome is judged, so an undecided level still leaves its line. Won and
    // lost both count as success; a script that cares which must check it with a later line.
    std::fprintf(m_out, "autoplay: level %d %s after %d frames\n", played->level, outcomeName(played->outcome), played->frames);
    std::fflush(m_out);
    if (played->outcome == LevelOutcome::Undecided)
        return engine::Error { "the level was still undecided after " + std::to_string(played->frames) + " frames" };
    return {};
}

engine::Result<void> ScriptPlayer::expect(const ScriptCommand& command)
{
    const engine::KeyValueStore& store = m_game.store();
    // The word "absent" asks for a missing key and is not compared with stored text.
    if (command.value == "absent") {
        if (store.hasKey(command.name))
            return engine::Error { "the store holds " + describeStored(store, command.name) };
        return {};
    }
    // Has to precede the comparison, which relies on the key having a type.
    if (!store.hasKey(command.name))
        return engine::Error { "the store has no " + inQuotes(command.name) };
    if (!storedEquals(store, command.name, command.value))
        return engine::Error { "the store holds " + describeStored(store, command.name) + ", not " + inQuotes(command.value) };
    return {};
}

std::vector<std::string> ScriptPlayer::tappableNames(engine::HeadlessRunner& runner)
{
    // Controls first, then world objects; each name once, in scene order, with its count.
    std::vector<std::string> order[2];
    // Index 0 holds controls and index 1 world objects. The maps count each name while the vectors
    // keep the order of first sight, which a sorted map alone would lose.
    std::map<std::string, int> counts[2];
    std::set<const engine::GameObject*> countedSprings;
    auto count = [&](int kind, const std::string& name) {
        if (counts[kind][name]++ == 0)
            order[kind].push_back(name);
    };
    runner.world().visitActive([&](engine::GameObject& object) {
        if (isControl(object)) {
            if (runner.screenPointOf(object))
                count(0, object.name());
        } else if (hasPickableCollider(object)) {
            // A spring's parts take taps for the whole spring, which is what a script taps.
            SpringController* spring = object.getComponentInParent<SpringController>();
            engine::GameObject& named = spring ? spring->gameObject() : object;
            // A spring with three colliders is met three times but counted at the first one only;
            // returning true moves the visit on to the next object.
            if (spring && !countedSprings.insert(&named).second)
                return true;
            if (runner.screenPointOf(named))
                count(1, named.name());
        }
        return true;
    });
    std::vector<std::string> names;
    for (int kind = 0; kind < 2; ++kind) {
        for (const std::string& name : order[kind]) {
            const int n = counts[kind][name];
            names.push_back(n > 1 ? name + " (" + std::to_string(n) + ")" : name);
        }
    }
    return names;
}

void ScriptPlayer::printControls()
{
    std::string line = "controls in " + inQuotes(m_game.world().activeScene()) + ":";
    for (const std::string& name : tappableNames(m_runner))
        line += " " + name + ",";
    // Each name is added with a comma behind it, so the last comma is taken off; with no names the
    // line ends in its colon and stays whole.
    if (line.back() == ',')
        line.pop_back();
    std::fprintf(m_out, "%s\n", line.c_str());
    std::fflush(m_out);
}

}
