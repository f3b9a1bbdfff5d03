/*
 * Declares reflected data structs and components that carry fields but no behaviour, plus one
 * function that registers the component types with the engine's registry. Shardgram is the root of
 * the data: it holds a PuzzleConfiguration by value, which nests the difficulties and the setup,
 * and it refers to the parent object of the pieces and to a MeshEffectChanger. A member is visible
 * to reflection through its class's REFLECT list, so a new field has to be added in both places.
 */
#pragma once
// Stand-ins for the game's puzzle components, with the fields the puzzle template writer fills, so the tools'
// tests and benchmarks can load puzzle templates without the game. Keep in step with PuzzleTemplateFields.h.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace puzzle_standins {

struct FloatTriple {
  float x = 0, y = 0, z = 0;
  REFLECT(FloatTriple, x, y, z)
};
struct PuzzleDifficulty {
  uint16_t solutionCount = 0;
  float rotationDumpCoef = 0;
  FloatTriple solutionPrecision;
  FloatTriple initialPosition;
  REFLECT(PuzzleDifficulty, solutionCount, rotationDumpCoef, solutionPrecision, initialPosition)
};
struct PuzzleSetup {
  float magicNumber = 0;
  int32_t polygonDisplacementRange = 0;
  int32_t polygonDisplacementVolume = 0;
  REFLECT(PuzzleSetup, magicNumber, polygonDisplacementRange, polygonDisplacementVolume)
};
struct PuzzleConfiguration {
  std::vector<PuzzleDifficulty> difficulties;
  PuzzleSetup puzzleSetup;
  float messTime = 0;
  // Starts at 1 where the other numbers start at 0, so a configuration that is never filled has
  // unit scale rather than collapsing to nothing.
  float Scale = 1;
  REFLECT(PuzzleConfiguration, difficulties, puzzleSetup, messTime, Scale)
};

class MeshEffectChanger : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> MeshFilter;
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  std::shared_ptr<engine::Material> wireframeMaterial, unframedMaterial, glareMaterial, PolyPieceMaterial;
  REFLECT(MeshEffectChanger, MeshFilter, MeshRenderer, wireframeMaterial, unframedMaterial, glareMaterial,
          PolyPieceMaterial)
};

class Shardgram : public engine::Component {
 public:
  PuzzleConfiguration Configuration;
  engine::Ref<engine::GameObject> PuzzlePiecesParent;
  // The type is written with its namespace because the member has the same name: inside this class
  // the bare name means the member once it is declared.
  engine::Ref<puzzle_standins::MeshEffectChanger> MeshEffectChanger;
  REFLECT(Shardgram, Configuration, PuzzlePiecesParent, MeshEffectChanger)
};

class DragAndRotate : public engine::Component {
 public:
  REFLECT(DragAndRotate)
};

class PuzzlePiece : public engine::Component {
 public:
  engine::Ref<engine::MeshFilter> meshFilter;
  std::vector<engine::Vec3> Vertices;
  std::vector<engine::Color> Colors;
  REFLECT(PuzzlePiece, meshFilter, Vertices, Colors)
};

class PuzzlePieceRotation : public engine::Component {
 public:
  REFLECT(PuzzlePieceRotation)
};

// Inline, so several test and benchmark sources can include this header without duplicate
// definitions. The engine's own MeshFilter and MeshRenderer are registered too, as the components
// above refer to them.
inline void Register() {
  auto& r = engine::ComponentRegistry::Get();
  r.Register<engine::MeshFilter>();
  r.Register<engine::MeshRenderer>();
  r.Register<engine::BoxCollider>();
  r.Register<MeshEffectChanger>();
  r.Register<Shardgram>();
  r.Register<DragAndRotate>();
  r.Register<PuzzlePiece>();
  r.Register<PuzzlePieceRotation>();
}

}  // namespace puzzle_standins
