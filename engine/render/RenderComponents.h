#pragma once
// Makes the renderer's components loadable by name from scene and template data.
namespace engine {

// Camera, MeshFilter, MeshRenderer and ParticleSystem; safe to call more than once.
void RegisterRenderComponents();

}  // namespace engine
