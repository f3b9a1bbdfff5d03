/*
 * Simulates short-lived particles on the CPU and turns them into quads for the renderer. Play and
 * looping runs add particles through Burst, Simulate ages, moves and removes them, and Geometry
 * rebuilds the quads on request. The simulated_ counter links the two sides: code that changes the
 * particles must raise it, or Geometry keeps returning the old quads.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Random.h"

namespace engine {

void ParticleSystem::Play() {
  particles_.clear();
  emitting_ = true;
  elapsed_ = 0;
  Burst();
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
  ++simulated_;
}

bool ParticleSystem::IsPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleSystem::Burst() {
  const Vec3 origin = GetTransform().Position();
  for (int i = 0; i < burstCount; ++i) {
    // Directions spread over the whole sphere.
    const float z = Random::Range(-1.f, 1.f);
    const float a = Random::Range(0.f, 6.2831853f);
    // The circle's radius at height z on the unit sphere, so the direction has length 1: z = 0.6
    // gives r = 0.8.
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    const Vec3 dir(r * std::cos(a), r * std::sin(a), z);
    // The lower bound on the lifetime keeps Geometry's age / lifetime from dividing by zero.
    particles_.push_back(
        {origin, dir * Random::Range(startSpeedMin, startSpeedMax), 0.f, std::max(1e-3f, startLifetime)});
  }
  ++simulated_;
}

void ParticleSystem::Simulate(float seconds) {
  const float dt = seconds * simulationSpeed;
  if (dt <= 0) return;
  if (emitting_) {
    elapsed_ += dt;
    if (elapsed_ >= duration) {
      if (loop && duration > 0) {
        // Keeps the time left over, so runs do not drift: with a duration of 1, an elapsed time of
        // 2.3 becomes 0.3. A step spanning several runs still bursts once.
        elapsed_ = std::fmod(elapsed_, duration);
        Burst();
      } else {
        emitting_ = false;
      }
    }
  }
  for (Particle& p : particles_) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  ++simulated_;
}

void ParticleSystem::OnEnable() {
  if (!sharedMaterial) sharedMaterial = Material::Create("Particles/Unlit", "Particles");
  Renderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  Stop(true);
  Renderer::OnDisable();
}

void ParticleSystem::OnUpdate() {
  if (World* w = GetWorld()) Simulate(w->GetTime().deltaTime);
}

const WorldGeometry& ParticleSystem::Geometry() {
  // The counters start at 0 and 1, so the first call builds.
  if (builtFor_ == simulated_) return geometry_;
  builtFor_ = simulated_;
  geometry_.vertices.clear();
  geometry_.indices.clear();
  Vec3 lo(0), hi(0);
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    // Share of life used up: at half its life, a particle going from size 0.2 to 0 has h = 0.05.
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    const float h = (startSize + (endSize - startSize) * t) * 0.5f;
    const Color32 c = Color32::From(Lerp(startColor, endColor, t));
    const uint32_t base = static_cast<uint32_t>(geometry_.vertices.size());
    geometry_.vertices.push_back({p.position + Vec3(-h, -h, 0), c, {0, 0}});
    geometry_.vertices.push_back({p.position + Vec3(h, -h, 0), c, {1, 0}});
    geometry_.vertices.push_back({p.position + Vec3(h, h, 0), c, {1, 1}});
    geometry_.vertices.push_back({p.position + Vec3(-h, h, 0), c, {0, 1}});
    geometry_.indices.insert(geometry_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    const Vec3 a = p.position - Vec3(h, h, 0), b = p.position + Vec3(h, h, 0);
    lo = i == 0 ? a : glm::min(lo, a);
    hi = i == 0 ? b : glm::max(hi, b);
  }
  geometry_.bounds = Bounds::FromMinMax(lo, hi);
  return geometry_;
}

}  // namespace engine
