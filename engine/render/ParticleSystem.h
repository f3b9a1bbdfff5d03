#pragma once
// A small burst effect: on Play, `burstCount` quads leave the object's position with random velocities, fall
// under gravity, and shrink and fade from the start to the end size and colour over their lifetime. Quads lie
// in the world X-Y plane, facing a camera that looks along +Z. Draws with its material (a particle or sprite
// shader; a texture in "_MainTex" gives sprite particles).
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  float duration = 1.f;  // seconds of one run (emission happens at its start)
  bool loop = false;     // burst again every `duration`
  float simulationSpeed = 1.f;
  bool playOnEnable = true;
  int burstCount = 30;
  float startLifetime = 1.f;
  float startSpeedMin = 1.f;
  float startSpeedMax = 3.f;
  float startSize = 0.2f;
  float endSize = 0.f;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  Vec3 gravity{0, -9.81f, 0};
  REFLECT_DERIVED(ParticleSystem, Renderer, duration, loop, simulationSpeed, playOnEnable, burstCount, startLifetime,
                  startSpeedMin, startSpeedMax, startSize, endSize, startColor, endColor, gravity)

  void Play();
  // Stops emitting; with clear, the living particles vanish too.
  void Stop(bool clear = true);
  // Running its duration (or looping) or still showing particles.
  bool IsPlaying() const;
  size_t ParticleCount() const { return particles_.size(); }
  // Advances the simulation by `seconds` of game time (times simulationSpeed). Called every frame.
  void Simulate(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  const WorldGeometry& Geometry() override;

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  void Burst();

  std::vector<Particle> particles_;
  WorldGeometry geometry_;
  bool emitting_ = false;
  float elapsed_ = 0;
  uint64_t builtFor_ = 0;
  uint64_t simulated_ = 1;
};

}  // namespace engine
