/*
 * Registers a scene whose builder creates a camera, a field of moving objects and a canvas, and
 * reports on that scene in one line of text. The moving parts are small components that run by
 * themselves once attached: one turns, one counts beats and grows, and one lays ring parts along
 * an arc each frame. A tap on the button calls Celebrate by its exposed name, which sets off the
 * sound, the animation, the particles and the label wired up while the canvas was built. The
 * summary finds two of those components by type, so it depends on the scene being loaded.
 */
#include "DemoScene.h"

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/AudioSynth.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/MathUtil.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

#include <cmath>

namespace content {

namespace {

class Spinner final : public engine::Component {
public:
    // Scaling by the frame's time keeps the speed independent of the frame rate: at 90 degrees a
    // second, a frame of 1/60 s turns it 1.5 degrees.
    void update() override { transform().rotate({ 0, degreesPerSecond * time().deltaTime(), 0 }); }
    float degreesPerSecond { 90 };
};

class Pulse final : public engine::Component {
public:
    // The repeating call below looks the method up by this string, so both names must match.
    Pulse() { expose("Beat", &Pulse::Beat); }
    void start() override
    {
        invokeRepeating("Beat", 0.5f, 0.5f);
        startRoutine(grow());
    }
    void Beat() { ++beats; }
    // Sets ten scales from 1.0 to 1.9, one every 0.1 s, and marks itself done only after the last
    // wait, about a second after the start. It writes the whole local scale, so any other scale
    // set on this object would be lost.
    engine::Routine grow()
    {
        for (int i = 0; i < 10; ++i) {
            transform().setLocalScale(glm::vec3(1.0f + 0.1f * static_cast<float>(i)));
            co_await engine::WaitSeconds(0.1);
        }
        grown = true;
    }
    int beats { 0 };
    bool grown { false };
};

// Lays a chain of ring parts on the arc between two ends, as a spring body does, and lets the front end wind
// back and forth so the demo moves.
class ArcSpring final : public engine::Component {
public:
    void update() override
    {
        // The sine is shifted into the range 0 to 1, so the front end sweeps between 0 and maxFar
        // degrees. At speed 1.5 a full swing there and back takes about 4.2 seconds.
        float wave = 0.5f + 0.5f * std::sin(static_cast<float>(time().time()) * speed + phase);
        place(360.0f, wave * maxFar);
    }
    // Turns half of the line from A to B around its midpoint, so the parts lie on a half circle
    // standing over that line. The angles are halved: 0 lands on pointB and 360 becomes 180, which
    // lands on pointA. With near 360 and far 160, the last child stays at pointA while the first
    // stands at 80 degrees, close to the top, and the rest bunch up between them.
    void place(float nearDegrees, float farDegrees)
    {
        glm::vec3 v = pointB - pointA;
        glm::vec3 mid = (pointA + pointB) * 0.5f;
        glm::vec3 axis = glm::cross(v, glm::vec3(0, 1, 0));
        // The cross product vanishes when the ends coincide or lie straight above each other, and
        // normalizing it would give NaN. The axis stays zero then, the rotation below is the
        // identity, and every part ends up at pointB.
        axis = glm::length(axis) > 1e-5f ? glm::normalize(axis) : glm::vec3(0);
        auto& children = transform().children();
        std::size_t n = children.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A single part would divide by zero here, so it takes weight 0 and stands at the far
            // end.
            float w = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            float theta = (w * nearDegrees + (1 - w) * farDegrees) * 0.5f;
            glm::quat r = glm::length(axis) > 0 ? glm::angleAxis(glm::radians(theta), axis) : glm::quat(1, 0, 0, 0);
            // The result is a local position, so pointA and pointB are read in the spring object's
            // own space.
            children[i]->setLocalPosition(mid + r * (v * 0.5f));
            children[i]->setLocalRotation(r);
        }
    }
    glm::vec3 pointA { 0 };
    glm::vec3 pointB { 0 };
    float maxFar { 0 };
    float speed { 1.5f };
    float phase { 0 };
};

// The demo's button: a sound, a pop of the button, a burst of particles and a count on the label.
class DemoCelebration final : public engine::Component {
public:
    DemoCelebration() { expose("Celebrate", &DemoCelebration::Celebrate); }
    void Celebrate()
    {
        // Counted before the label is written, so the first tap reads 1. Each effect below is
        // skipped when its Ref is empty, without stopping the others.
        ++clicks;
        if (sound)
            sound->play();
        if (animation)
            animation->play("Pop");
        if (burst)
            burst->play();
        if (label)
            label->text = engine::format("Tapped {0} times", clicks);
    }
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::Animation> animation;
    engine::Ref<engine::ParticleEffect> burst;
    engine::Ref<engine::UiText> label;
    int clicks { 0 };
};

// One colour for each of the six springs in buildField, which indexes this array directly. Raising
// the spring count there needs more entries here.
const glm::vec4 kSpringColours[] = {
    { 0.35f, 0.8f, 0.35f, 1 }, { 0.62f, 0.38f, 0.85f, 1 }, { 0.9f, 0.27f, 0.27f, 1 },
    { 0.3f, 0.55f, 0.95f, 1 }, { 0.98f, 0.6f, 0.2f, 1 }, { 0.97f, 0.85f, 0.25f, 1 },
};

void buildCamera(engine::World& w)
{
    auto& camera = w.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({ 0, 9, -11 });
    camera.transform().setRotation(engine::eulerDegrees(38, 0, 0));
    auto& c = camera.addComponent<engine::Camera>();
    c.setFieldOfView(55);
    c.setBackgroundColor({ 0.55f, 0.75f, 0.92f, 1 });
}

void buildField(engine::World& w)
{
    auto& ground = w.createObject("Ground");
    ground.transform().setPosition({ 0, -0.15f, 1 });
    ground.transform().setLocalScale({ 9, 0.3f, 13 });
    ground.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), engine::makeMaterial("Ground", { 0.93f, 0.88f, 0.8f, 1 }));
    // One mesh serves all 180 parts (six springs of 30), while each spring makes its own material
    // for its colour.
    auto partMesh = engine::makeRingSegment(0.32f, 0.5f, 0.07f, 360, 20);
    for (int s = 0; s < 6; ++s) {
        auto& spring = w.createObject(engine::format("Spring{0}", s + 1));
        spring.setTag("Spring");
        auto& arc = spring.addComponent<ArcSpring>();
        float x = -3.0f + 1.2f * static_cast<float>(s);
        // Even springs stand in the back row and odd ones in the front, while x runs from -3 to 3
        // in steps of 1.2.
        float z = s % 2 == 0 ? 4.0f : 0.5f;
        arc.pointA = { x, 0.05f, z - 1.2f };
        arc.pointB = { x + 0.4f, 0.05f, z + 1.2f };
        // Springs 0 and 3 wind back far, the other four only a little.
        arc.maxFar = s % 3 == 0 ? 160.0f : 60.0f;
        // A different phase for each spring keeps them from moving in unison.
        arc.phase = static_cast<float>(s);
        auto material = engine::makeMaterial(engine::format("Spring{0}", s + 1), kSpringColours[s]);
        for (int p = 0; p < 30; ++p)
            w.createObject("springPart", spring).addComponent<engine::MeshRenderer>(partMesh, material);
        // Lays the parts out over the full half circle before the first update. It has to follow
        // the loop above, because place works on the children that exist when it is called.
        arc.place(360, 0);
    }
    auto& spinner = w.createObject("Spinner");
    spinner.transform().setPosition({ 2.8f, 0.6f, -2.5f });
    spinner.addComponent<Spinner>();
    spinner.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Box), engine::makeMaterial("Spinner", { 0.95f, 0.4f, 0.6f, 1 }));
    auto& pulse = w.createObject("Pulse");
    pulse.transform().setPosition({ -2.8f, 0.4f, -2.5f });
    pulse.addComponent<Pulse>();
    // The mesh sits on a child because grow overwrites the parent's scale. The bead's own 0.6
    // multiplies with it, so it grows from 0.6 to 1.14.
    auto& bead = w.createObject("Bead", pulse);
    bead.transform().setLocalScale(glm::vec3(0.6f));
    bead.addComponent<engine::MeshRenderer>(engine::makeMesh(engine::MeshShape::Sphere), engine::makeMaterial("Bead", { 0.3f, 0.8f, 0.85f, 1 }));
}

engine::GameObject& uiObject(engine::World& w, const char* name, engine::GameObject& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size)
{
    auto& object = w.createObject(name, parent);
    object.setLayer(engine::Layers::UI);
    auto& rect = object.addComponent<engine::UiRect>();
    // Both anchors are the same point, so the rect keeps its given size instead of stretching with
    // the parent, and position is an offset from that point.
    rect.setAnchors(anchor, anchor);
    rect.position = position;
    rect.size = size;
    return object;
}

// Puts the text on a child that fills the parent, and returns it so that the caller can colour it
// or keep it for later changes.
engine::UiText& label(engine::World& w, engine::GameObject& parent, const char* text, float size)
{
    auto& object = w.createObject("Text", parent);
    object.setLayer(engine::Layers::UI);
    object.addComponent<engine::UiRect>().fillParent();
    auto& t = object.addComponent<engine::UiText>();
    t.text = text;
    t.fontSize = size;
    return t;
}

void buildIcons(engine::World& w, engine::GameObject& canvas)
{
    const char* sprites[] = { "heart", "coin", "star" };
    for (int i = 0; i < 3; ++i) {
        auto& icon = uiObject(w, sprites[i], canvas, { 0.5f, 1 }, { -140.0f + 140.0f * static_cast<float>(i), -400 }, { 110, 110 });
        auto& image = icon.addComponent<engine::UiImage>();
        image.shape = engine::UiShape::Sprite;
        image.sprite = sprites[i];
        image.color = i == 0 ? glm::vec4(0.95f, 0.3f, 0.4f, 1) : glm::vec4(1, 0.8f, 0.2f, 1);
    }
}

void buildMusic(engine::World& w)
{
    auto& music = w.createObject("BackGroundMusic");
    auto& musicSource = music.addComponent<engine::AudioSource>();
    musicSource.setClip(engine::AudioSynth::standardClip("music"));
    musicSource.setLoop(true);
    musicSource.setVolume(0.35f);
    musicSource.setPlayOnAwake(true);
}

void buildUi(engine::World& w)
{
    auto& canvas = w.createObject("Canvas");
    canvas.setLayer(engine::Layers::UI);
    canvas.addComponent<engine::Canvas>();

    auto& panel = uiObject(w, "Panel", canvas, { 0.5f, 1 }, { 0, -190 }, { 960, 260 });
    auto& panelImage = panel.addComponent<engine::UiImage>();
    panelImage.shape = engine::UiShape::RoundedRectangle;
    panelImage.color = { 0.12f, 0.14f, 0.22f, 0.85f };
    panelImage.cornerRadius = 40;
    auto& title = uiObject(w, "Title", panel, { 0.5f, 1 }, { 0, -80 }, { 900, 110 });
    label(w, title, "Coilix", 96).color = { 1, 0.85f, 0.3f, 1 };
    auto& status = uiObject(w, "Status", panel, { 0.5f, 0 }, { 0, 70 }, { 900, 90 });
    // Kept by reference because the celebration rewrites this text on each tap.
    auto& statusText = label(w, status, "Tap the button", 52);
    buildIcons(w, canvas);

    auto& button = uiObject(w, "PlayButton", canvas, { 0.5f, 0 }, { 0, 240 }, { 560, 180 });
    auto& buttonImage = button.addComponent<engine::UiImage>();
    buttonImage.shape = engine::UiShape::RoundedRectangle;
    buttonImage.color = { 0.33f, 0.78f, 0.46f, 1 };
    buttonImage.cornerRadius = 60;
    auto& buttonLabel = uiObject(w, "Label", button, { 0.5f, 0.5f }, { 0, 0 }, { 520, 160 });
    label(w, buttonLabel, "Play", 88);
    auto& celebration = button.addComponent<DemoCelebration>();
    auto& sound = button.addComponent<engine::AudioSource>();
    sound.setClip(engine::AudioSynth::standardClip("pop"));
    auto& animation = button.addComponent<engine::Animation>();
    // The name must match the one Celebrate plays. The scale goes from 1 to 1.15, dips to 0.95 and
    // is back at 1 after 0.3 s, so a finished pop leaves the button at its normal size.
    engine::AnimationClip pop { "Pop", {} };
    pop.tracks.push_back({ "", engine::AnimatedProperty::Scale,
        { { 0, glm::vec4(1) }, { 0.08f, glm::vec4(1.15f, 1.15f, 1, 0) }, { 0.2f, glm::vec4(0.95f, 0.95f, 1, 0) }, { 0.3f, glm::vec4(1) } } });
    animation.addClip(pop);
    // The burst is an object of the 3D scene, placed above the field, and not a child of the
    // canvas.
    auto& burstObject = w.createObject("Burst");
    burstObject.transform().setPosition({ 0, 1.5f, 1.5f });
    auto& burst = burstObject.addComponent<engine::ParticleEffect>();
    burst.count = 40;
    burst.speed = 4;
    burst.lifetime = 0.9f;
    burst.size = 0.22f;
    celebration.sound = engine::Ref<engine::AudioSource>(sound);
    celebration.animation = engine::Ref<engine::Animation>(animation);
    celebration.burst = engine::Ref<engine::ParticleEffect>(burst);
    celebration.label = engine::Ref<engine::UiText>(statusText);
    // Binding by name works only because the DemoCelebration constructor exposes "Celebrate".
    button.addComponent<engine::UiButton>().bind(celebration, "Celebrate");
    buildMusic(w);
}

}

void registerDemoScene(engine::World& world)
{
    // Only the builder is stored here. It captures nothing and works on the world passed to it, so
    // it holds no reference to the one it was registered with.
    world.scenes().registerScene(kDemoScene, [](engine::World& w) {
        buildCamera(w);
        buildField(w);
        buildUi(w);
    });
}

}

namespace content {

// Has to live beside the components, since Spinner and Pulse are in an unnamed namespace and
// cannot be named from another source file.
std::string demoSummary(engine::World& world)
{
    auto* spinner = world.findObjectOfType<Spinner>();
    auto* pulse = world.findObjectOfType<Pulse>();
    // Either object missing counts as the scene not being loaded, which also keeps the reads below
    // from using a null pointer.
    if (!spinner || !pulse)
        return "demo: scene not loaded";
    return engine::format("demo: frames={0} time={1:0.00}s spin={2:0.0}deg beats={3} routine={4}", world.time().frameCount(),
        world.time().time(), spinner->transform().eulerAngles().y, pulse->beats, pulse->grown ? "done" : "running");
}

}
