// The game's eight sound clips, synthesized: additive bells and plucks,
// filtered noise for the shuffle, a soft square buzz for errors. Every note
// has its own attack and release so no clip starts or ends with a click.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/Catalog.h"

namespace twinpath::artgen {

namespace {

using Buffer = std::vector<float>;

constexpr float kTwoPi = 6.28318530718f;

Buffer Silence(float seconds) { return Buffer(static_cast<std::size_t>(seconds * kSampleRate), 0.0f); }

// Attack/decay envelope of a struck note: `attack` seconds up, exponential
// decay with time constant `decay`, and a short fade at the very end.
float Strike(float t, float length, float attack, float decay) {
    if (t < 0 || t >= length) return 0;
    const float a = t < attack ? t / attack : 1.0f;
    const float tail = std::min(1.0f, (length - t) / 0.02f);
    return a * std::exp(-(t - std::min(t, attack)) / decay) * tail;
}

struct Partial {
    float ratio, gain, decay;  // decay relative to the note's
};

// Adds a note of partials at `start` seconds.
void Note(Buffer& b, float start, float freq, float length, float gain, const std::vector<Partial>& partials,
          float attack = 0.004f, float decay = 0.3f, float vibrato = 0) {
    const int s0 = static_cast<int>(start * kSampleRate);
    const int n = static_cast<int>(length * kSampleRate);
    if (s0 + n > static_cast<int>(b.size())) b.resize(s0 + n, 0.0f);
    std::vector<float> phase(partials.size(), 0.0f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float wobble = 1 + vibrato * std::sin(kTwoPi * 5.5f * t) * std::min(1.0f, t / 0.15f);
        float v = 0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            const Partial& p = partials[k];
            phase[k] += kTwoPi * freq * p.ratio * wobble / kSampleRate;
            v += p.gain * std::sin(phase[k]) * Strike(t, length, attack, decay * p.decay);
        }
        b[s0 + i] += gain * v;
    }
}

const std::vector<Partial> kBell = {{1, 1, 1}, {2.0f, 0.45f, 0.6f}, {2.76f, 0.3f, 0.45f}, {5.4f, 0.12f, 0.25f}, {8.93f, 0.05f, 0.15f}};
const std::vector<Partial> kPluck = {{1, 1, 1}, {2, 0.35f, 0.5f}, {3, 0.15f, 0.35f}, {4, 0.06f, 0.25f}};
const std::vector<Partial> kBrass = {{1, 1, 1}, {2, 0.6f, 1}, {3, 0.42f, 1}, {4, 0.28f, 0.9f}, {5, 0.18f, 0.8f}, {6, 0.1f, 0.7f}};
const std::vector<Partial> kVoiceO = {{1, 1, 1}, {2, 0.55f, 1}, {3, 0.2f, 1}, {4, 0.08f, 1}};

float Hz(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// Deterministic white noise.
struct Noise {
    std::uint32_t state = 0x1234567u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

// Band-pass state-variable filter whose centre moves with time.
template <typename CentreFn>
void FilteredNoise(Buffer& b, float start, float length, float gain, float q, CentreFn centreAt, float attack, float release,
                   std::uint32_t seed) {
    Noise noise;
    noise.state = seed;
    const int s0 = static_cast<int>(start * kSampleRate);
    const int n = static_cast<int>(length * kSampleRate);
    if (s0 + n > static_cast<int>(b.size())) b.resize(s0 + n, 0.0f);
    float low = 0, band = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float f = 2 * std::sin(3.14159265f * std::min(centreAt(t / length), 8000.0f) / kSampleRate);
        const float in = noise.Next();
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        const float env = std::min(1.0f, t / attack) * std::min(1.0f, (length - t) / release);
        b[s0 + i] += gain * band * env;
    }
}

// Scales the clip to the given peak and fades its last 15 ms.
Buffer Finish(Buffer b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    const float k = m > 0 ? peak / m : 1.0f;
    const int fade = std::min<int>(static_cast<int>(b.size()), kSampleRate * 15 / 1000);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] *= k;
    for (int i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fade;
    return b;
}

Buffer Start() {
    Buffer b = Silence(0.9f);
    const int steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) Note(b, 0.085f * i, Hz(steps[i]), 0.9f - 0.085f * i, 0.5f, kPluck, 0.004f, 0.22f + 0.06f * i);
    Note(b, 0.34f, Hz(22), 0.55f, 0.12f, kBell, 0.004f, 0.2f);  // a glint on top
    return Finish(b, 0.8f);
}

Buffer Paired() {
    Buffer b = Silence(0.5f);
    Note(b, 0.0f, Hz(19), 0.45f, 0.5f, kBell, 0.002f, 0.16f);   // E6
    Note(b, 0.065f, Hz(26), 0.43f, 0.45f, kBell, 0.002f, 0.18f);  // B6
    return Finish(b, 0.9f);
}

Buffer Final() {
    Buffer b = Silence(1.45f);
    const int run[] = {-2, 3, 7};  // G4 C5 E5 up to the chord
    for (int i = 0; i < 3; ++i) Note(b, 0.11f * i, Hz(run[i]), 0.16f, 0.32f, kBrass, 0.012f, 0.5f);
    for (int s : {3, 7, 10, 15}) Note(b, 0.33f, Hz(s), 1.1f, 0.22f, kBrass, 0.03f, 0.7f, 0.006f);
    for (int i = 0; i < 5; ++i) Note(b, 0.36f + 0.07f * i, Hz(22 + (i % 2) * 5), 0.5f, 0.06f, kBell, 0.002f, 0.15f);
    return Finish(b, 0.85f);
}

Buffer Hint() {
    Buffer b = Silence(0.8f);
    Note(b, 0.0f, Hz(12), 0.8f, 0.5f, kBell, 0.01f, 0.28f);   // A5
    Note(b, 0.12f, Hz(19), 0.65f, 0.2f, kBell, 0.01f, 0.22f);  // E6, softer
    return Finish(b, 0.6f);
}

Buffer Reshuffle() {
    Buffer b = Silence(0.65f);
    FilteredNoise(b, 0.0f, 0.5f, 1.8f, 0.7f, [](float u) { return 350 + 2800 * u * u; }, 0.15f, 0.2f, 77u);
    for (int i = 0; i < 6; ++i)
        FilteredNoise(b, 0.06f + 0.075f * i, 0.035f, 1.2f, 0.35f, [i](float) { return 2200.0f + 250.0f * i; }, 0.002f, 0.03f,
                      1000u + i);
    Note(b, 0.48f, Hz(15), 0.17f, 0.15f, kPluck, 0.003f, 0.06f);
    return Finish(b, 0.75f);
}

Buffer Clicked() {
    Buffer b = Silence(0.1f);
    Note(b, 0.0f, 1800, 0.06f, 0.6f, {{1, 1, 1}, {2.3f, 0.4f, 0.5f}}, 0.0008f, 0.012f);
    FilteredNoise(b, 0.0f, 0.02f, 0.5f, 0.5f, [](float) { return 4000.0f; }, 0.0005f, 0.015f, 9u);
    return Finish(b, 0.6f);
}

Buffer Error() {
    Buffer b = Silence(0.4f);
    std::vector<Partial> square;
    for (int k = 1; k <= 9; k += 2) square.push_back({float(k), 1.0f / k, 1});
    Note(b, 0.0f, 146.8f, 0.15f, 0.5f, square, 0.006f, 2.0f);
    Note(b, 0.19f, 138.6f, 0.19f, 0.5f, square, 0.006f, 2.0f);
    return Finish(b, 0.7f);
}

Buffer OhOh() {
    Buffer b = Silence(0.85f);
    // Two sung "oh"s, the second a minor third lower and sagging a little.
    Note(b, 0.0f, Hz(-2), 0.3f, 0.5f, kVoiceO, 0.03f, 0.6f, 0.01f);    // G4
    Note(b, 0.34f, Hz(-5), 0.48f, 0.5f, kVoiceO, 0.03f, 0.45f, 0.015f);  // E4
    return Finish(b, 0.75f);
}

}  // namespace

void AddSounds(Catalog& c) {
    c.Sound("Sounds/audio_Start", Start);
    c.Sound("Sounds/audio_Paired", Paired);
    c.Sound("Sounds/audio_Final", Final);
    c.Sound("Sounds/audio_Hint", Hint);
    c.Sound("Sounds/audio_Reshuffle", Reshuffle);
    c.Sound("Sounds/audio_Clicked", Clicked);
    c.Sound("Sounds/audio_Error", Error);
    c.Sound("Sounds/audio_OhOh", OhOh);
}

}  // namespace twinpath::artgen
