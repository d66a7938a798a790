// The names of the eight sound effects, for code that reports what should
// be heard without playing it (the world's rules, the simulation).
#pragma once

namespace kw {

enum class SoundId { Put = 0, Fall, Jump, Dig, Step1, Step2, Step3, Step4 };

constexpr int SOUND_COUNT = 8;

}  // namespace kw
