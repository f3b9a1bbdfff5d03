#pragma once
// A synthetic catalogue for the gallery benchmarks: `packs` top-level packs of `puzzles` each, unlocking every
// 20 solves, every tenth holding an open nested pack of 6, and a stored progress solving `solvedPerPack`
// puzzles of each pack.
#include <memory>
#include <string>

#include "game/content/PackInfoDictionary.h"
#include "game/core/UserProgress.h"

namespace vantora_bench {

struct SyntheticCatalogue {
  Vantora::PackInfoDictionary catalogue;
  ShardgramTypeDefs::UserProfile::UserProgress progress;
  int solved = 0;

  // `prefix` starts every pack UID, so the packs can follow a real catalogue without clashing.
  static SyntheticCatalogue Make(int packs = 100, int puzzles = 40, int solvedPerPack = 10,
                                 const std::string& prefix = "pack_") {
    using namespace ShardgramTypeDefs::Puzzles;
    using namespace ShardgramTypeDefs::UserProfile;
    SyntheticCatalogue out;
    auto makePack = [&](const std::string& uid, int count, uint32_t need, bool nested) {
      auto pack = std::make_shared<PackInfo>();
      pack->packUID = uid;
      pack->playCond = PuzzlePlayConditions::FREE;
      pack->needToUnlock = need;
      pack->isNested = nested;
      for (int i = 0; i < count; ++i) {
        auto puzzle = std::make_shared<PuzzleData>();
        puzzle->puzzleUID = uid + "_pz_" + std::to_string(i);
        puzzle->packUID = uid;
        puzzle->playCond = PuzzlePlayConditions::FREE;
        pack->puzzles.push_back(puzzle);
      }
      return pack;
    };
    for (int p = 0; p < packs; ++p) {
      const std::string uid = prefix + std::to_string(p);
      auto pack = makePack(uid, puzzles, static_cast<uint32_t>(p * 20), false);
      if (p % 10 == 0) pack->nestedPack = uid + "_bonus";
      out.catalogue.Add(uid, pack);
      if (p % 10 == 0) out.catalogue.Add(uid + "_bonus", makePack(uid + "_bonus", 6, 0, true));
      auto record = std::make_shared<PackProgress>();
      record->packUID = uid;
      for (int i = 0; i < solvedPerPack && i < puzzles; ++i) {
        auto solvedPuzzle = std::make_shared<PuzzleProgress>();
        solvedPuzzle->puzzleUID = pack->puzzles[static_cast<size_t>(i) * 2 % puzzles]->puzzleUID;
        solvedPuzzle->difficulty = static_cast<uint8_t>(i % 3);
        record->puzzles.push_back(solvedPuzzle);
      }
      out.solved += static_cast<int>(record->puzzles.size());
      out.progress.packs.push_back(record);
    }
    return out;
  }
};

}  // namespace vantora_bench
