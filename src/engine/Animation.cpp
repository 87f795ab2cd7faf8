/*
 * Stores clips by name and poses an object tree from them. play() selects a clip by index and
 * applies its first pose; update() then advances the shared clock and hands it to apply(), which
 * samples each track and writes the value to its target. addClip() has to be the way in for clips,
 * because sampling relies on the key order it establishes.
 */
#include "Animation.h"

#include "GameObject.h"
#include "Log.h"
#include "Time.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Needs at least one key, in time order. Outside the keyed range the nearest end value holds.
glm::vec4 valueAt(const std::vector<AnimationKey>& keys, float t)
{
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The early returns leave t strictly inside the range, so both neighbours exist. With values
    // 10 at 0 s and 20 at 2 s, t = 0.5 gives w = 0.25 and 12.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    float w = span > 0 ? (t - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * w;
}

void setAlpha(GameObject& object, float alpha)
{
    for (auto* image : object.getComponents<UiImage>())
        image->color.a = alpha;
    for (auto* text : object.getComponents<UiText>())
        text->color.a = alpha;
}

void applyTrack(Transform& root, const AnimationTrack& track, float t)
{
    if (track.keys.empty())
        return;
    // The path is resolved on every sample, so a child that is missing is skipped while the other
    // tracks still play.
    Transform* target = track.path.empty() ? &root : root.find(track.path);
    if (!target)
        return;
    glm::vec4 v = valueAt(track.keys, t);
    switch (track.property) {
    case AnimatedProperty::Position:
        target->setLocalPosition(glm::vec3(v));
        break;
    case AnimatedProperty::Scale:
        target->setLocalScale(glm::vec3(v));
        break;
    case AnimatedProperty::Rotation:
        target->setLocalEulerAngles(glm::vec3(v));
        break;
    case AnimatedProperty::Alpha:
        setAlpha(target->gameObject(), v.x);
        break;
    }
}

}

float AnimationClip::length() const
{
    // The longest track sets the length; shorter ones hold their last value until then.
    float end = 0;
    for (const auto& track : tracks) {
        if (!track.keys.empty())
            end = std::max(end, track.keys.back().time);
    }
    return end;
}

void Animation::addClip(AnimationClip clip)
{
    // A stable sort keeps keys of equal time in the order given, so such a pair makes an instant
    // jump from the first value to the second.
    for (auto& track : clip.tracks)
        std::stable_sort(track.keys.begin(), track.keys.end(), [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    for (auto& existing : m_clips) {
        if (existing.name == clip.name) {
            // Replacing in place keeps m_playing pointing at the same slot.
            existing = std::move(clip);
            return;
        }
    }
    m_clips.push_back(std::move(clip));
}

bool Animation::hasClip(std::string_view name) const
{
    return std::any_of(m_clips.begin(), m_clips.end(), [&](const AnimationClip& c) { return c.name == name; });
}

bool Animation::play(std::string_view name)
{
    int index = -1;
    for (std::size_t i = 0; i < m_clips.size(); ++i) {
        if (name.empty() || m_clips[i].name == name) {
            index = static_cast<int>(i);
            break;
        }
    }
    // An unknown name leaves the current playback running.
    if (index < 0) {
        Log::warning("Animation clip {0} not found on {1}", std::string(name), gameObject().name());
        return false;
    }
    m_playing = index;
    m_time = 0;
    // Posing now avoids showing the old pose until the next update().
    apply(m_clips[static_cast<std::size_t>(index)], 0);
    return true;
}

void Animation::stop()
{
    m_playing = -1;
    m_time = 0;
}

bool Animation::isPlaying(std::string_view name) const
{
    return isPlaying() && m_clips[static_cast<std::size_t>(m_playing)].name == name;
}

const std::string& Animation::currentClip() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return isPlaying() ? m_clips[static_cast<std::size_t>(m_playing)].name : none;
}

void Animation::start()
{
    if (m_playAutomatically && !m_clips.empty() && !isPlaying())
        play();
}

void Animation::update()
{
    if (!isPlaying())
        return;
    const AnimationClip& clip = m_clips[static_cast<std::size_t>(m_playing)];
    float length = clip.length();
    m_time += time().deltaTime();
    if (m_time < length) {
        apply(clip, m_time);
        return;
    }
    if (clip.loop && length > 0) {
        // The remainder keeps the overshoot: 2.3 s into a 2 s loop resumes at 0.3 s. A zero length
        // never gets here, as fmod would give NaN.
        m_time = std::fmod(m_time, length);
        apply(clip, m_time);
        return;
    }
    // A frame step may jump past the end, so the final pose is applied exactly before stopping.
    apply(clip, length);
    stop();
}

void Animation::sample(std::string_view name, float t)
{
    for (const auto& clip : m_clips) {
        if (clip.name == name) {
            apply(clip, t);
            return;
        }
    }
}

void Animation::apply(const AnimationClip& clip, float t)
{
    for (const auto& track : clip.tracks)
        applyTrack(transform(), track, t);
}

}
