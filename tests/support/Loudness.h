// Loudness: how loud a clip sounds, as an A-weighted level in dB (0 dB: a full-scale 1 kHz sine's RMS).
//
// A-weighting follows the ear at the low levels a phone's speaker plays at: bass counts for little (100 Hz
// -19 dB, 50 Hz -30 dB), so a bass-heavy loop that measures loud unweighted can still be barely heard. The
// filter is the standard's analogue poles through the bilinear transform, set to 0 dB at 1 kHz; only the
// samples that sound (above -46 dB) are averaged, so a short tick is not diluted by its own tail.
#pragma once

#include "engine/AudioClip.h"

namespace testing_support {

double aWeightedLevel(const engine::AudioClip& clip, float volume = 1);
// The level of a steady sine of `hertz` at full scale, as aWeightedLevel measures it (the weighting curve).
double aWeightingAt(double hertz, int sampleRate = 44100);

}
