/*
 * Emits, moves and draws particles held on the CPU. Each Update runs Simulate, which ages and
 * moves the live ones, drops the expired, then emits for the elapsed time while playing; Emit and
 * FillBox add particles outside that cycle. Positions are stored in the object's space or the
 * world's, as simulationSpace says, and WorldParticles brings them to world space. Cull leaves
 * that list in drawList_ for Draw, so Draw needs a Cull for the same view before it.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/DynamicDraw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace platform {

void ParticleBurst::Reflect(StructFields<ParticleBurst>& f) {
  f.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("duration", &ParticleSystem::duration)
      .field("looping", &ParticleSystem::looping)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startSize", &ParticleSystem::startSize)
      .field("startColor", &ParticleSystem::startColor)
      .field("endColor", &ParticleSystem::endColor)
      .field("endSize", &ParticleSystem::endSize)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("emissionRate", &ParticleSystem::emissionRate)
      .field("bursts", &ParticleSystem::bursts)
      .field("shape", &ParticleSystem::shape)
      .field("shapeAngle", &ParticleSystem::shapeAngle)
      .field("shapeRadius", &ParticleSystem::shapeRadius)
      .field("shapeBox", &ParticleSystem::shapeBox)
      .field("simulationSpace", &ParticleSystem::simulationSpace)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("ownRandom", &ParticleSystem::ownRandom)
      .field("material", &ParticleSystem::material)
      .method("Play", &ParticleSystem::Play)
      .method("Stop", &ParticleSystem::Stop)
      .method("Clear", &ParticleSystem::Clear)
      .method("Emit", &ParticleSystem::Emit);
}

// Calling this while already playing leaves the cycle where it is; only a stopped system starts
// from time 0. Live particles are kept either way.
void ParticleSystem::Play() {
  if (!playing_) {
    time_ = 0.0f;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  endedByDuration_ = false;
}

// Ends emission only: Simulate goes on moving the live particles until their lifetimes run out.
void ParticleSystem::Stop() {
  playing_ = false;
  endedByDuration_ = false;
}

void ParticleSystem::Emit(int count) {
  const glm::mat4 world = transform()->localToWorldMatrix();
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne(world);
}

void ParticleSystem::EmitOne(const glm::mat4& world) {
  // The draws, in the order the world's generator makes them.
  auto uni = [this](float a, float b) {
    return ownRandom ? a + (b - a) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) : Random::Range(a, b);
  };
  auto inCircle = [&] {
    // Points of the square outside the circle are thrown away, which spreads the rest evenly over
    // the disc; the number of draws therefore varies.
    for (;;) {
      const Vector2 v(uni(-1.f, 1.f), uni(-1.f, 1.f));
      if (glm::dot(v, v) <= 1.f) return v;
    }
  };
  auto onSphere = [&] {
    for (;;) {
      const Vector3 v(uni(-1.f, 1.f), uni(-1.f, 1.f), uni(-1.f, 1.f));
      if (glm::dot(v, v) > 1.f) continue;
      if (const float l = glm::length(v); l > 1e-4f) return v / l;
    }
  };
  Vector3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (shape) {
    case ParticleShape::Box:
      pos = Vector3(uni(-0.5f, 0.5f), uni(-0.5f, 0.5f), uni(-0.5f, 0.5f)) * shapeBox;
      break;
    case ParticleShape::Sphere: {
      dir = onSphere();
      // The cube root fills the ball evenly: a draw of 0.125 gives half the radius, and that inner
      // ball holds an eighth of the volume.
      pos = dir * (shapeRadius * std::cbrt(uni(0.f, 1.f)));
      break;
    }
    case ParticleShape::Cone:
    default: {
      // Out from a disc, tilted away from the axis the further out it starts.
      const Vector2 d = inCircle();
      pos = Vector3(d * shapeRadius, 0.0f);
      // shapeAngle is the tilt at the rim: at 45 degrees the spread is 1, so a start halfway out
      // leans about 27 degrees. The clamp to 89 keeps the tangent finite.
      const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
      dir = glm::normalize(Vector3(d * spread, 1.0f));
      break;
    }
  }
  Live p;
  p.velocity = dir * startSpeed;
  p.position = pos;
  // A positive lifetime keeps age / lifetime defined in WorldParticles.
  p.lifetime = std::max(startLifetime, 1e-4f);
  if (simulationSpace == ParticleSpace::World) {
    p.position = Vector3(world * glm::vec4(pos, 1.0f));
    // Normalising takes the object's scale out of the direction, so the speed stays startSpeed.
    p.velocity = glm::normalize(glm::mat3(world) * dir) * startSpeed;
  }
  particles_.push_back(p);
}

// Rate and bursts over [from, to) of the current cycle.
void ParticleSystem::EmitOverCycle(float from, float to) {
  const glm::mat4 world = transform()->localToWorldMatrix();
  auto emit = [&](int n) {
    for (int i = 0; i < n && particleCount() < maxParticles; ++i) EmitOne(world);
  };
  // Steps that meet share no instant, so a burst on the boundary fires once, in the later step.
  // Bursts come before the rate and take the room left under maxParticles first.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) emit(b.count);
  // Fractions carry over: at 10 per second and steps of 0.03 s the carry reaches 0.9 after three
  // steps and 1.2 after four, which emits one and keeps 0.2.
  emitCarry_ += std::max(emissionRate, 0.0f) * (to - from);
  const int n = static_cast<int>(std::floor(emitCarry_));
  emitCarry_ -= static_cast<float>(n);
  emit(n);
}

void ParticleSystem::Simulate(float dt) {
  // Written so that a NaN step is refused along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  // Gravity pulls down in the world, whichever way the object faces.
  Vector3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  if (simulationSpace == ParticleSpace::Local)
    gravity = glm::inverse(transform()->rotation()) * gravity;
  // Existing particles move before the cycle emits, so its new ones start at age 0 and the expired
  // have already freed their room under maxParticles.
  for (Live& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  const float cycle = std::max(duration, 1e-3f);
  float left = dt;
  while (left > 0.0f && playing_) {
    // A step stops at the cycle's end: with duration 1, time_ 0.9 and dt 0.25 it emits over 0.9 to
    // 1, then, when looping, over 0 to 0.15.
    const float step = std::min(left, cycle - time_);
    EmitOverCycle(time_, time_ + step);
    time_ += step;
    left -= step;
    if (time_ >= cycle) {
      if (looping) {
        time_ = 0.0f;
      } else {
        time_ = cycle;
        playing_ = false;
        endedByDuration_ = true;
      }
    }
  }
}

// Replaces all live particles and leaves the system in world space from then on. The playing state
// is unchanged, and the particles still expire after startLifetime. The local generator draws
// nothing from rng_ or Random, so the same seed and settings repeat the layout.
void ParticleSystem::FillBox(Vector3 centre, Vector3 size, Vector3 velocity, int count, uint32_t seed) {
  simulationSpace = ParticleSpace::World;
  particles_.clear();
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  const int n = std::clamp(count, 0, std::max(maxParticles, 0));
  particles_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Live p;
    p.position = centre + Vector3(unit(gen), unit(gen), unit(gen)) * size;
    p.velocity = velocity;
    p.lifetime = std::max(startLifetime, 1e-4f);
    particles_.push_back(p);
  }
}

void ParticleSystem::WrapInto(Vector3 centre, Vector3 size) {
  if (simulationSpace != ParticleSpace::World) return;
  const Vector3 low = centre - size * 0.5f;
  // With low 0 and size 10, 12 becomes 2 and -3 becomes 7; an axis with no size is left alone.
  for (Live& p : particles_)
    for (int a = 0; a < 3; ++a)
      if (size[a] > 0.0f) p.position[a] = low[a] + (p.position[a] - low[a]) - size[a] * std::floor((p.position[a] - low[a]) / size[a]);
}

std::vector<Particle> ParticleSystem::WorldParticles() const {
  std::vector<Particle> out;
  out.reserve(particles_.size());
  const bool local = simulationSpace == ParticleSpace::Local;
  const glm::mat4 world = local ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
  const glm::vec4 c0 = ToVec4(startColor);
  // endColor multiplies startColor rather than replacing it, so all ones keep the colour; endSize
  // is likewise a factor on startSize.
  const glm::vec4 c1 = c0 * ToVec4(endColor);
  for (const Live& p : particles_) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Particle q;
    q.position = local ? Vector3(world * glm::vec4(p.position, 1.0f)) : p.position;
    q.size = startSize * glm::mix(1.0f, endSize, t);
    q.color = glm::mix(c0, c1, t);
    out.push_back(q);
  }
  return out;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::OnEnable() { RenderSystem::Of(*Engine::Current()).Add(static_cast<Drawable*>(this)); }

void ParticleSystem::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->Remove(static_cast<Drawable*>(this));
}

bool ParticleSystem::Cull(const RenderView& view, float& distance) {
  if (particles_.empty()) return false;
  drawList_ = WorldParticles();
  // Starts inside out so that the first particle sets both corners; the empty case has returned
  // already.
  WorldBounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  for (const Particle& p : drawList_) {
    const glm::vec3 r(p.size * 0.5f);
    b.min = glm::min(b.min, p.position - r);
    b.max = glm::max(b.max, p.position + r);
  }
  if (!view.Sees(b)) return false;
  distance = glm::distance(view.eye, b.center());
  // Blended particles draw far to near; additive light does not care.
  const bool additive = material && material->floats.count("_Additive") && material->floats.at("_Additive") > 0.5f;
  if (!additive) {
    const glm::vec3 eye = view.eye;
    std::sort(drawList_.begin(), drawList_.end(), [eye](const Particle& a, const Particle& b) {
      return glm::dot(a.position - eye, a.position - eye) > glm::dot(b.position - eye, b.position - eye);
    });
  }
  return true;
}

void ParticleSystem::Draw(Renderer& renderer, RenderSystem& system, const RenderView& view) {
  renderer.drawParticles(drawList_, DynamicMaterial(system, material));
}

}  // namespace platform
