/*
 * Builds puzzles named by a decimal piece count and looks inside the result the way a loaded
 * bundle is read: an object template under the count plus "_Obj", and a mesh under the count
 * alone. The component types are registered before the first template load, since the template is
 * read with them. The piece depths are checked on the picture itself, one step before it becomes a
 * bundle. Names that do not spell an accepted count must give a null bundle and an error in the
 * log.
 */
#include "game/assets/GeneratedPuzzleBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "game/audio/SoundComponents.h"
#include "game/core/CoreComponents.h"
#include "game/locale/LocaleComponents.h"
#include "game/puzzle/PuzzleCreation.h"

namespace {

void RegisterGameComponents() {
  Vantora::PuzzleCreation::RegisterComponents();
  Vantora::RegisterSoundComponents();
  Vantora::RegisterCoreComponents();
  Vantora::RegisterLocaleComponents();
}

// The benchmark's puzzle has exactly the pieces it is named after, each a piece object of the template as a
// baked picture's are, inside the picture's unit square and spread in depth.
TEST(GeneratedPuzzleBundle, APuzzleOfTheNamedPieceCount) {
  RegisterGameComponents();
  for (int pieces : {1, 7, 2000}) {
    SCOPED_TRACE(pieces);
    const auto bundle = Vantora::GeneratedPuzzleBundle::Build(std::to_string(pieces), engine::Json::object());
    ASSERT_TRUE(bundle);
    const auto tmpl = bundle->LoadAsset<engine::ObjectTemplate>(std::to_string(pieces) + "_Obj");
    ASSERT_TRUE(tmpl && tmpl->Root()) << "the template reads with the game's components";
    const engine::Transform* parent = tmpl->Root()->GetTransform().Find("PuzzlePiecesParent");
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->ChildCount(), static_cast<size_t>(pieces));
    const auto mesh = bundle->LoadAsset<engine::Mesh>(std::to_string(pieces));
    ASSERT_TRUE(mesh);
    // Triangles() is a flat list of vertex indices, so one triangle per piece gives 2000 * 3 =
    // 6000 entries in the largest case.
    EXPECT_EQ(mesh->Triangles().size(), static_cast<size_t>(pieces) * 3);
  }
  const baker::BakedFile picture = Vantora::GeneratedPuzzleBundle::Picture(2000);
  // Both start values lie beyond ordinary depths, so the first piece replaces them. With no pieces
  // the difference below would be about -2e9 and the check would fail.
  float nearest = 1e9f, farthest = -1e9f;
  for (const auto& p : picture.pieces) {
    EXPECT_LE(std::abs(p.centre.x), 0.5f);
    EXPECT_LE(std::abs(p.centre.y), 0.5f);
    nearest = std::min(nearest, p.centre.z);
    farthest = std::max(farthest, p.centre.z);
  }
  EXPECT_GT(farthest - nearest, picture.displacementRange) << "the pieces are pushed apart";
}

TEST(GeneratedPuzzleBundle, ANameThatIsNotAPieceCountGivesNoBundle) {
  // 100001 is one past the upper bound and 9999999999 does not fit in 32 bits. "2000x" begins with
  // a good count, so a parser that stops at the first letter would accept it.
  for (const char* name : {"", "0", "100001", "2000x", "-5", "../2", "9999999999"}) {
    SCOPED_TRACE(name);
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Vantora::GeneratedPuzzleBundle::Build(name, engine::Json::object()));
    EXPECT_TRUE(log->Contains("the puzzle is its piece count, 1 to 100000", engine::LogLevel::Error));
  }
}

}  // namespace
