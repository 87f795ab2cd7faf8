// AudioClip: a mono sound as float samples, made by code at start (no sound files exist).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate { 44100 };
    std::vector<float> samples;
    double length() const { return samples.empty() ? 0.0 : static_cast<double>(samples.size()) / sampleRate; }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

}
