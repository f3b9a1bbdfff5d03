#include "game/core/PictureImportJob.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/TestPictures.h"

namespace {

// The worker's bake is the same as one made on the calling thread, and its progress only goes up.
TEST(PictureImportJob, BakesOnTheWorkerWhatTheCallerWouldBake) {
  Vantora::LoadedPicture picture;
  picture.image = test_pictures::MakePhoto(640, 480);
  picture.seed = 11;
  const baker::PhotoCrop crop{0.4f, 0.5f, 1.5f};
  const Vantora::BakedImport direct = Vantora::BakeImport(picture, crop, 1, "p00000000000000aa", 5);

  Vantora::PictureImportJob job(picture, crop, 1, "p00000000000000aa", 5);
  float last = 0.f;
  while (!job.Done()) {
    const float now = job.Progress();
    EXPECT_GE(now, last);
    last = now;
    std::this_thread::yield();
  }
  EXPECT_EQ(job.Progress(), 1.f);
  std::optional<Vantora::BakedImport> made = job.Take();
  ASSERT_TRUE(made);
  EXPECT_EQ(baker::BakedFileText(made->baked), baker::BakedFileText(direct.baked));
  EXPECT_EQ(made->png, direct.png);
  EXPECT_EQ(made->entry.seed, 11u);
  EXPECT_FALSE(job.Take()) << "taken once";
}

}  // namespace
