// Synthesised sounds: noise bursts, filtered noise, decaying tones and chirps.
#include <cmath>

#include "contracts.h"
#include "output.h"
#include "random.h"
#include "wav.h"

namespace contentgen {

namespace {

// Builds sounds as buffers of float samples at kSampleRate and writes them as WAV files under
// sounds/. Small generators make noise bursts and pitched tones, mix layers them at a time offset,
// and the builders combine them into shots, calls, ambience and music. generateSounds passes the
// results through its save helper, which scales, optionally fades, encodes and writes. Because of
// that scaling, gains inside a builder set only the balance between layers, not the final
// loudness. Seeds are fixed, and the order in which random numbers are drawn is part of the
// result.
constexpr float kRate = float(kSampleRate);
constexpr float kTau = 6.2831853f;
using Buf = std::vector<float>;

Buf silence(float secs) { return Buf(size_t(secs * kRate), 0.0f); }

// One-pole low-pass over white noise.
struct Noise {
  explicit Noise(uint64_t seed) : rng(seed) {}
  float white() { return rng.uniform() * 2 - 1; }
  // Draws one white sample per call and moves the state a fraction of the way towards it. The
  // state carries over, so the cutoff may change from sample to sample. A low cutoff also makes
  // the noise quieter, which is why callers add gain.
  float low(float cutoffHz) {
    float a = 1.0f - std::exp(-kTau * cutoffHz / kRate);
    state += a * (white() - state);
    return state;
  }
  Rng rng;
  float state = 0;
};

void normalise(Buf& b, float peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::fabs(s));
  // A silent or empty buffer has no peak to scale by and is left as it is, avoiding a division by
  // zero.
  if (m > 0)
    for (float& s : b) s *= peak / m;
}

// Short fades at both ends keep loops and one-shots free of clicks.
void fadeEdges(Buf& b, float secs = 0.005f) {
  // Capping at half the length keeps the two fades from overlapping in very short buffers.
  size_t n = std::min(b.size() / 2, size_t(secs * kRate));
  for (size_t i = 0; i < n; ++i) {
    float g = float(i) / float(n);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

void mix(Buf& into, const Buf& what, float at, float gain = 1) {
  size_t o = size_t(at * kRate);
  // The target grows to fit, so a sound can be started from an empty buffer and layers may run
  // past its end. The offset must not be negative.
  if (into.size() < o + what.size()) into.resize(o + what.size(), 0.0f);
  for (size_t i = 0; i < what.size(); ++i) into[o + i] += what[i] * gain;
}

Buf burst(uint64_t seed, float secs, float cutoff, float decay) {
  Noise n(seed);
  Buf b = silence(secs);
  // The decay is a rate per second: at 9 the level falls to 37% after 1/9 s.
  for (size_t i = 0; i < b.size(); ++i) b[i] = n.low(cutoff) * std::exp(-float(i) / kRate * decay);
  return b;
}

Buf tone(float secs, float f0, float f1, float decay, float harm = 0.3f) {
  Buf b = silence(secs);
  float ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    float f = f0 + (f1 - f0) * t / secs;
    // Adding up the phase makes the pitch really end at f1. Taking sin(kTau * f * t) with a moving
    // f would overshoot: a sweep from 220 to 150 would end near 80.
    ph += kTau * f / kRate;
    b[i] = (std::sin(ph) + harm * std::sin(2 * ph) + harm * 0.5f * std::sin(3 * ph)) * std::exp(-t * decay);
  }
  return b;
}

// At a decay of 180 the default 30 ms ends at about 0.5% of its starting level.
Buf click(uint64_t seed, float cutoff, float len = 0.03f) { return burst(seed, len, cutoff, 180); }

Buf rifleShot() {
  // Three layers start together: a bright body, a low boom that fades more slowly, and a 20 ms
  // crack for the attack.
  Buf b = burst(1, 1.6f, 6000, 9);
  Buf boom = burst(2, 1.6f, 300, 3.5f);
  mix(b, boom, 0, 1.4f);
  Buf crack = burst(3, 0.02f, 15000, 200);
  mix(b, crack, 0, 1.5f);
  return b;
}

Buf animalCall(const std::string& kind, uint64_t seed) {
  Noise n(seed);
  // These defaults serve any kind without a branch below. A branch overrides only what it names,
  // so the lion keeps a vibrato of 5 Hz.
  float len = 1.2f, f0 = 200, f1 = 150, rough = 0.3f, vib = 5;
  if (kind == "lion") len = 1.8f, f0 = 140, f1 = 80, rough = 0.8f;
  else if (kind == "deer") len = 0.6f, f0 = 700, f1 = 500, rough = 0.1f;
  else if (kind == "dinosaur") len = 2.0f, f0 = 90, f1 = 50, rough = 1.0f, vib = 3;
  else if (kind == "wolf") len = 2.2f, f0 = 450, f1 = 600, rough = 0.05f, vib = 4;
  else if (kind == "rhinoceros") len = 0.9f, f0 = 120, f1 = 90, rough = 0.7f;
  else if (kind == "stag") len = 1.6f, f0 = 300, f1 = 180, rough = 0.5f;
  else if (kind == "boar" || kind == "pig") len = 0.5f, f0 = 250, f1 = 180, rough = 0.9f, vib = 30;
  else if (kind == "bear") len = 1.4f, f0 = 110, f1 = 70, rough = 0.9f;
  else if (kind == "zebra") len = 0.9f, f0 = 600, f1 = 350, rough = 0.4f, vib = 20;
  else if (kind == "hippopotamus") len = 1.2f, f0 = 90, f1 = 60, rough = 0.6f, vib = 12;
  else if (kind == "elephant") len = 1.5f, f0 = 500, f1 = 700, rough = 0.4f, vib = 8;
  else if (kind == "fox") len = 0.5f, f0 = 900, f1 = 600, rough = 0.3f;
  else if (kind == "dog") len = 0.3f, f0 = 500, f1 = 300, rough = 0.5f;
  Buf b = silence(len);
  float ph = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate, u = t / len;
    // The vibrato swings by 4% of the starting pitch: for the wolf, 18 Hz either way, four times a
    // second, while the pitch climbs from 450 to 600.
    float f = f0 + (f1 - f0) * u + 0.04f * f0 * std::sin(kTau * vib * t);
    ph += kTau * f / kRate;
    // Rises from zero and returns to zero, leaning towards the start; halfway through it is 0.85.
    float env = std::sin(3.14159f * u) * (1 - 0.3f * u);
    float voice = std::sin(ph) + 0.5f * std::sin(2 * ph) + 0.3f * std::sin(3 * ph) + 0.2f * std::sin(5 * ph);
    // Roughness trades voice for noise: at 1.0 the voice is halved and the noise is full. The
    // noise cutoff follows the pitch, so both move together.
    b[i] = env * (voice * (1 - rough * 0.5f) + rough * n.low(f * 2) * 3);
  }
  return b;
}

Buf ambience(uint64_t seed, float secs, float wind, float birds, float rain) {
  // Wind and rain have generators of their own, so drawing from one does not alter the other. The
  // third, g, is not drawn from.
  Noise n(seed), g(seed + 1), r(seed + 2);
  Buf b = silence(secs);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    // Wind swells slowly; the loop length is a whole number of swells.
    float gust = 0.6f + 0.4f * std::sin(kTau * t / secs * 2) * std::sin(kTau * t / secs * 3 + 1);
    b[i] = wind * n.low(250 + 200 * gust) * gust * 4 + rain * r.low(5000) * 0.5f;
  }
  if (birds > 0) {
    Rng rng(seed + 3);
    // Calls stop a second before the end; even five notes take only 4 * 0.12 + 0.09 = 0.57 s, so
    // they fit in the buffer.
    for (float t = 0.3f; t < secs - 1.0f; t += rng.range(0.7f, 2.0f)) {
      float f = rng.range(2500, 4500);
      int notes = rng.rangeInt(2, 5);
      for (int k = 0; k < notes; ++k) {
        Buf chirp = tone(0.09f, f, f * rng.range(1.1f, 1.4f), 25, 0.05f);
        // A chirp still has about a tenth of its level when it is cut off, so it needs its own
        // fade.
        fadeEdges(chirp);
        mix(b, chirp, t + 0.12f * float(k), birds * 0.25f);
      }
    }
  }
  b.resize(size_t(secs * kRate));
  // Crossfade the tail into the head for a seamless loop.
  size_t x = size_t(0.5f * kRate);
  for (size_t i = 0; i < x; ++i) {
    float a = float(i) / float(x);
    // At i = 0 this is purely the first tail sample, which directly follows the last sample kept
    // after the resize below, so the wrap is continuous. The buffer must be longer than the
    // half-second fade.
    b[i] = b[i] * a + b[b.size() - x + i] * (1 - a);
  }
  // The result is half a second shorter than asked for: 20.5 s gives a 20 s loop.
  b.resize(b.size() - x);
  return b;
}

Buf successSting() {
  Buf b;
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int i = 0; i < 4; ++i) mix(b, tone(i == 3 ? 1.0f : 0.35f, notes[i], notes[i], i == 3 ? 2.5f : 6.0f, 0.4f), 0.14f * float(i), 0.6f);
  return b;
}

// The menus' music: a slow, quiet loop of soft chords under a plucked tune (A minor, 80 beats a
// minute, four bars of four beats). Every note dies out before the loop's end, and the chords'
// tails are folded onto its start, so it joins without a click.
Buf menuMusic() {
  const float beat = 60.0f / 80.0f;
  const float loop = 16 * beat;
  // Note 69 is 440 Hz and twelve steps double the pitch, so 57 gives 220 Hz.
  auto hz = [](int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); };
  // The extra 4 s hold what rings past the 12 s loop. The last chord starts at 9 s and lasts 4.5
  // s, ending at 13.5 s.
  Buf b = silence(loop + 4.0f);
  // A minor, F major, C major, G major: a chord a bar.
  const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  for (int bar = 0; bar < 4; ++bar)
    for (int n : chords[bar]) {
      // A chord rings 1.5 s into the next bar, so the changes overlap.
      Buf pad = tone(4 * beat + 1.5f, hz(n), hz(n), 0.9f, 0.15f);
      // A soft swell instead of a strike.
      for (size_t i = 0; i < pad.size() && i < size_t(0.4f * kRate); ++i) pad[i] *= float(i) / (0.4f * kRate);
      mix(b, pad, float(bar) * 4 * beat, 0.22f);
    }
  const int tune[16] = {69, 72, 76, 74, 72, 69, 72, 74, 67, 72, 76, 79, 74, 71, 67, 71};
  for (int i = 0; i < 16; ++i) mix(b, tone(1.2f, hz(tune[i]), hz(tune[i]), 3.5f, 0.35f), float(i) * beat, 0.3f);
  const size_t n = size_t(loop * kRate);
  // Adds what lies beyond the loop point to the start, where it sounds when the loop repeats. This
  // must come before the resize drops it.
  for (size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
  b.resize(n);
  return b;
}

}  // namespace

void generateSounds(Output& out) {
  // The buffer is taken by value, so scaling and fading leave the caller's copy alone. Loops pass
  // edges = false, since fades would leave a dip at the join.
  auto save = [&](Buf b, const std::string& name, float peak = 0.9f, bool edges = true) {
    normalise(b, peak);
    if (edges) fadeEdges(b);
    out.bytes(encodeWav(b), "sounds/" + name + ".wav");
  };
  save(rifleShot(), "rifle_shot", 0.98f);
  save(menuMusic(), "menu_music", 0.9f, false);
  {
    Buf open = click(10, 4000);
    mix(open, click(11, 2500), 0.12f, 0.8f);
    save(open, "bolt_open");
    Buf close = click(12, 3000);
    mix(close, click(13, 6000, 0.02f), 0.08f, 1.2f);
    save(close, "bolt_close");
  }
  {
    Buf start = burst(20, 0.25f, 1500, 12);
    mix(start, click(21, 5000), 0.18f);
    save(start, "reload_start");
    Buf end = click(22, 3500);
    mix(end, click(23, 7000, 0.015f), 0.05f, 1.5f);
    save(end, "reload_end");
  }
  {
    Buf shell;
    // Three bounces 0.13 s apart, starting at 4200, 3900 and 3600 Hz with gains of 1, 1/2 and 1/3.
    for (int k = 0; k < 3; ++k) mix(shell, tone(0.12f, 4200.0f - 300.0f * float(k), 4000.0f - 300.0f * float(k), 40, 0.6f), 0.13f * float(k), 1.0f / float(k + 1));
    save(shell, "shell_drop", 0.6f);
  }
  {
    // The impacts share one recipe: the noise cutoff sets how hard the material sounds, and all
    // but the ground add a short tone for body.
    Buf flesh = burst(30, 0.25f, 600, 18);
    mix(flesh, tone(0.15f, 120, 60, 20), 0, 0.5f);
    save(flesh, "impact_flesh");
    Buf wood = burst(31, 0.3f, 3000, 25);
    mix(wood, tone(0.2f, 400, 300, 25), 0, 0.4f);
    save(wood, "impact_wood");
    Buf ground = burst(32, 0.4f, 900, 12);
    save(ground, "impact_ground");
    Buf rock = burst(33, 0.3f, 8000, 30);
    mix(rock, tone(0.3f, 1800, 1500, 15, 0.8f), 0, 0.3f);
    save(rock, "impact_rock");
  }
  save(click(40, 8000, 0.012f), "typing_click", 0.5f);
  {
    Buf b = tone(0.06f, 1200, 900, 60, 0.2f);
    mix(b, click(41, 6000, 0.01f), 0, 0.5f);
    save(b, "button_click", 0.6f);
  }
  // A subset run leaves out the three long ambience loops.
  if (!out.options().subset) {
    save(ambience(50, 20.5f, 0.6f, 1.0f, 0.0f), "forest_ambience", 0.5f, false);
    save(ambience(51, 12.5f, 0.3f, 0.0f, 1.0f), "rain", 0.5f, false);
    save(ambience(52, 16.5f, 1.0f, 0.0f, 0.0f), "snow_wind", 0.5f, false);
  }
  {
    Buf bark;
    mix(bark, animalCall("dog", 60), 0);
    // The second bark starts 0.15 s after the first ends, and its own seed gives it different
    // noise.
    mix(bark, animalCall("dog", 61), 0.45f, 0.9f);
    save(bark, "dog_bark");
    Buf bite = burst(62, 0.2f, 2500, 20);
    mix(bite, click(63, 9000, 0.02f), 0.02f, 1.5f);
    mix(bite, tone(0.3f, 220, 150, 8, 0.9f), 0.05f, 0.4f);
    save(bite, "dog_bite");
  }
  uint64_t seed = 100;
  // Seeds follow the list's order, so inserting a kind in the middle changes the noise in the
  // calls after it.
  for (auto kind : contract::kAnimalKinds) save(animalCall(std::string(kind), seed++), "call_" + std::string(kind));
  save(successSting(), "success", 0.8f);
}

}  // namespace contentgen
