#pragma once
// Camera-facing particles for weather and small effects (rain, snowfall,
// muzzle glow, impact puffs). Simulated on the CPU in Update with or without
// a GPU, random draws from platform::Random (so a seeded run repeats), drawn
// with the "particles" shader (its "_Additive" float picks additive light).
//
// Emission: `emissionRate` per second plus `bursts` at times within each
// cycle of `duration` seconds; a looping system starts a new cycle, another
// stops emitting at the end of its first. Particles start on the shape
// (cone/box along the object's forward, sphere outward), move at startSpeed,
// fall with gravityModifier * 9.81 m/s², shrink or grow to endSize and
// change colour towards startColor * endColor over their lifetime.
// In Local space they move with the object; in World space they stay where
// they were emitted.

#include <random>
#include <span>
#include <vector>

#include "platform/assets/MaterialData.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderTypes.h"

namespace platform {

enum class ParticleShape { Cone = 0, Box = 1, Sphere = 2 };
enum class ParticleSpace { Local = 0, World = 1 };

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 10;
  static void Reflect(StructFields<ParticleBurst>& f);
};

class ParticleSystem : public Behaviour, public Drawable {
 public:
  static constexpr float kGravity = 9.81f;

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();  // multiplies startColor at the end of life
  float endSize = 1.0f;             // multiplies startSize at the end of life
  float gravityModifier = 0.0f;
  float emissionRate = 10.0f;       // particles per second
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;         // cone spread, degrees from the forward axis
  float shapeRadius = 1.0f;         // cone base and sphere radius
  Vector3 shapeBox{1.0f, 1.0f, 1.0f};
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int maxParticles = 1000;
  // Draws its particles from a generator of its own: an effect that plays when something happens
  // (an impact) leaves the world's seeded random numbers, and so how a level plays, as they were.
  bool ownRandom = false;
  Asset<MaterialData> material;

  struct Live {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  // Starts (or resumes) emitting from the start of a cycle.
  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Removes every live particle.
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not (up to maxParticles).
  void Emit(int count);
  // Advances the simulation by dt seconds (Update calls it with Time::deltaTime).
  void Simulate(float dt);
  // Weather: replaces the particles with `count` World-space ones spread evenly through the box of
  // `size` centred on `centre`, all moving at `velocity`. Drawn from their own generator (seeded,
  // so a run repeats) and not the game's, so weather never changes what the game draws next.
  void FillBox(Vector3 centre, Vector3 size, Vector3 velocity, int count, uint32_t seed);
  // Weather around a viewer: every World-space particle that left the box of `size` centred on
  // `centre` comes back in on the opposite side, so the box stays evenly filled as it moves.
  void WrapInto(Vector3 centre, Vector3 size);

  // Between Play and Stop; a non-looping system also stops at the end of its
  // cycle, and plays on until its last particle has died.
  bool isPlaying() const { return playing_ || (endedByDuration_ && !particles_.empty()); }
  bool isEmitting() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Live> liveParticles() const { return particles_; }
  float time() const { return time_; }  // seconds into the current cycle
  // Live particles as drawn: world positions, sizes and colours.
  std::vector<Particle> WorldParticles() const;

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  Behaviour& drawableOwner() override { return *this; }
  bool drawsTransparent() const override { return true; }
  bool Cull(const RenderView& view, float& distance) override;
  void Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) override;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

 private:
  void EmitOne(const glm::mat4& world);
  void EmitOverCycle(float from, float to);

  std::vector<Live> particles_;
  std::vector<Particle> drawList_;  // built in Cull, drawn in Draw
  bool playing_ = false;
  bool endedByDuration_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
  std::mt19937 rng_{1u};    // with ownRandom
};

}  // namespace platform
