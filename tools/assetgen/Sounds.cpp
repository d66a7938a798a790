/*
 * Synthesises each effect as a float buffer from decaying sines and filtered noise, then passes it
 * to finish, which sets the level and silences both ends. Each sound draws its noise from its own
 * Rng with a fixed seed, so the samples repeat from run to run as long as the draws keep their
 * order. The filters carry history from sample to sample, so they must be fed in time order and
 * start fresh for each sound.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"
#include "Wav.h"

namespace kw {

namespace {

constexpr float PI = 3.14159265f;
constexpr float RATE = static_cast<float>(SAMPLE_RATE);

size_t samplesFor(float seconds) { return static_cast<size_t>(seconds * RATE); }

// Resonant band-pass (constant peak gain), retuned per sample for sweeps.
class BandPass {
public:
    // The coefficients are worked out anew on each call while the history carries over, so the
    // centre can glide without restarting the filter. q must not be zero.
    float run(float in, float centre, float q) {
        float w = 2.0f * PI * centre / RATE;
        float alpha = std::sin(w) / (2.0f * q);
        float a0 = 1.0f + alpha;
        float b0 = alpha / a0, b2 = -alpha / a0;
        float a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
        float out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = out;
        return out;
    }

private:
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class LowPass {
public:
    // Moves y a fraction of the way towards the input; the lower the cutoff, the smaller the
    // fraction and the smoother the result.
    float run(float in, float cutoff) {
        float a = 1.0f - std::exp(-2.0f * PI * cutoff / RATE);
        y += a * (in - y);
        return y;
    }

private:
    float y = 0;
};

// Fades both ends to exact silence and scales the loudest sample to `peak`.
void finish(std::vector<float>& s, float peak, float fadeInMs, float fadeOutMs) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A silent buffer is left alone, as there is no peak to divide by. Scaling comes before the
    // fades, so a loudest sample that lies inside a fade ends up below `peak`.
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
    // At least one sample, so the divisions below are defined and the first and last samples get
    // gain 0 even for a zero fade time.
    size_t in = std::max<size_t>(1, samplesFor(fadeInMs / 1000.0f));
    size_t out = std::max<size_t>(1, samplesFor(fadeOutMs / 1000.0f));
    for (size_t i = 0; i < s.size(); ++i) {
        float g = 1.0f;
        if (i < in) g = static_cast<float>(i) / static_cast<float>(in);
        size_t fromEnd = s.size() - 1 - i;
        if (fromEnd < out) g = std::min(g, static_cast<float>(fromEnd) / static_cast<float>(out));
        s[i] *= g * g * (3.0f - 2.0f * g);
    }
}

std::vector<float> knock() {
    Rng rng(11);
    std::vector<float> s(samplesFor(0.18f));
    LowPass lp;
    // Modes of a small wooden block: the higher ones die sooner.
    const float freq[] = {196.0f, 437.0f, 811.0f, 1290.0f};
    // Seconds for each mode to fall to about 37 percent of its starting level.
    const float decay[] = {0.045f, 0.028f, 0.014f, 0.008f};
    const float gain[] = {1.0f, 0.6f, 0.35f, 0.15f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        float v = 0.0f;
        for (int m = 0; m < 4; ++m) v += gain[m] * std::exp(-t / decay[m]) * std::sin(2.0f * PI * freq[m] * t);
        v += 0.5f * lp.run(rng.signedUnit(), 2500.0f) * std::exp(-t / 0.004f);
        s[i] = v;
    }
    finish(s, 0.7f, 1.0f, 20.0f);
    return s;
}

std::vector<float> thud() {
    Rng rng(22);
    std::vector<float> s(samplesFor(0.36f));
    LowPass lp1, lp2;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        // The pitch drops from 122 Hz towards 42 Hz.
        float f = 42.0f + 80.0f * std::exp(-t / 0.05f);
        // Adding up the phase keeps the sine continuous while f changes; sin(2 * PI * f * t) would
        // bend the pitch wrongly.
        phase += 2.0f * PI * f / RATE;
        float body = std::sin(phase) * std::exp(-t / 0.09f);
        // Two low-passes in a row cut the highs more steeply than one; the factor 3 makes up for
        // some of the lost level.
        float dust = lp2.run(lp1.run(rng.signedUnit(), 380.0f), 380.0f) * std::exp(-t / 0.06f) * 3.0f;
        s[i] = body + dust;
    }
    finish(s, 0.85f, 2.0f, 40.0f);
    return s;
}

std::vector<float> whoosh() {
    Rng rng(33);
    std::vector<float> s(samplesFor(0.26f));
    BandPass bp;
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        float u = t / 0.26f;
        // The sine reaches the end of its half wave at u = 0.91, and the cap holds it there, so it
        // does not turn negative.
        float env = std::sin(PI * std::min(1.0f, u * 1.1f)) * (1.0f - 0.4f * u);
        // Sweeps from 500 Hz at the start to 2500 Hz at the end.
        float centre = 500.0f * std::pow(5.0f, u);
        float air = bp.run(rng.signedUnit(), centre, 2.5f);
        float f = 260.0f + 420.0f * u * u;
        phase += 2.0f * PI * f / RATE;
        s[i] = env * (air + 0.12f * std::sin(phase));
    }
    finish(s, 0.6f, 5.0f, 30.0f);
    return s;
}

std::vector<float> crunch() {
    Rng rng(44);
    std::vector<float> s(samplesFor(0.32f));
    // Gravel grains: short noise bursts, densest at the start.
    for (int g = 0; g < 46; ++g) {
        // The power crowds the grains towards the start: a draw of 0.5 lands at 0.086 s instead of
        // 0.13 s.
        float at = 0.26f * std::pow(rng.unit(), 1.6f);
        float len = rng.range(0.003f, 0.012f);
        float centre = rng.range(700.0f, 3200.0f);
        // Later grains are quieter. Since `at` stays below 0.26, the factor stays above 0.13 and
        // does not change sign.
        float amp = rng.range(0.4f, 1.0f) * (1.0f - at / 0.3f);
        // A new filter per grain, so the ringing of one does not leak into the next.
        BandPass bp;
        size_t start = samplesFor(at), n = samplesFor(len);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            float e = std::exp(-static_cast<float>(i) / static_cast<float>(n) * 4.0f);
            s[start + i] += amp * e * bp.run(rng.signedUnit(), centre, 1.5f) * 3.0f;
        }
    }
    LowPass lp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        s[i] += 1.2f * lp.run(rng.signedUnit(), 220.0f) * std::exp(-t / 0.08f) * 4.0f;
    }
    finish(s, 0.75f, 1.5f, 40.0f);
    return s;
}

std::vector<float> step(uint32_t seed, float cutoff, float thumpHz, float length) {
    Rng rng(seed);
    std::vector<float> s(samplesFor(length));
    LowPass lp1, lp2;
    BandPass grit;
    // Drawn before the loop, so moving this line would shift the whole noise sequence of the step.
    float gritAt = rng.range(0.02f, 0.035f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / RATE;
        float heel = std::exp(-t / 0.035f);
        float n = lp2.run(lp1.run(rng.signedUnit(), cutoff), cutoff) * heel * 4.0f;
        float thump = std::sin(2.0f * PI * thumpHz * t) * std::exp(-t / 0.03f) * 0.5f;
        float toe = t > gritAt ? std::exp(-(t - gritAt) / 0.02f) : 0.0f;
        // The filter and the generator run even while toe is 0, so the grit is already under way
        // when the toe lands.
        float g = grit.run(rng.signedUnit(), 1800.0f, 1.2f) * toe * 0.25f;
        s[i] = n + thump + g;
    }
    finish(s, 0.5f, 2.0f, 25.0f);
    return s;
}

}  // namespace

std::vector<SoundEffect> synthesiseSounds() {
    // The four steps differ in seed, brightness, pitch and length, so they do not sound like one
    // repeated sample.
    return {
        {"put.wav", knock()},
        {"fall.wav", thud()},
        {"jump.wav", whoosh()},
        {"dig.wav", crunch()},
        {"step1.wav", step(51, 520.0f, 95.0f, 0.15f)},
        {"step2.wav", step(52, 640.0f, 82.0f, 0.14f)},
        {"step3.wav", step(53, 450.0f, 105.0f, 0.16f)},
        {"step4.wav", step(54, 760.0f, 88.0f, 0.13f)},
    };
}

}  // namespace kw
