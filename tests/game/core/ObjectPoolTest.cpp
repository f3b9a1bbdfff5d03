/*
 * These tests drive the object pool through its static calls, with one or two templates built in
 * code and pools added to a test world. A pool is filled while its holder is inactive and comes to
 * life on activation; copies are then taken by tag, put back, and compared by pointer to see which
 * one comes out next. The three resize policies differ in what happens when the pool runs dry:
 * answer null, take back a copy in use, or make another. Later tests step the world's clock to
 * check lifetimes and the component that hides or destroys an object after its effect.
 */
#include <gtest/gtest.h>

#include "engine/assets/TemplateReader.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundComponents.h"
#include "game/core/CoreComponents.h"
#include "game/core/lumakit/DisableAfterPlay.h"
#include "game/core/lumakit/IPoolObject.h"
#include "game/core/lumakit/PoolExtensionMethods.h"
#include "game/core/lumakit/TheObjectPool.h"
#include "game/locale/LocaleComponents.h"
#include "tests/game/core/GameTestWorld.h"

namespace {

using Lumakit::PoolObject;
using Lumakit::TheObjectPool;
using Policy = Lumakit::Pool::ResizePolicy;

// Writes the pool's callbacks down as letters in call order, so a copy that is taken back and
// handed out again reads "EB".
class PlayLog : public engine::Component, public Lumakit::IPoolObject {
 public:
  std::string events;
  void PoolBeginPlay() override { events += "B"; }
  void PoolEndPlay() override { events += "E"; }
  REFLECT(PlayLog, events)
};

// Stands in for an effect with fixed timing. The wait is duration divided by speed, so the
// defaults give 2 / 2 = 1 second.
class FakeEffect : public engine::Component, public Lumakit::EffectTiming {
 public:
  float duration = 2;
  float speed = 2;
  float EffectDuration() const override { return duration; }
  float EffectSimulationSpeed() const override { return speed; }
  REFLECT(FakeEffect, duration, speed)
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefab = engine::GameObject::CreateDetached("Spark");
    prefab->AddComponent<PoolObject>();
    prefab->AddComponent<PlayLog>();
  }
  // The holder is switched off before the component is added and on again once Pools is filled,
  // because activation is when the pool reads its list. The pool gets a raw pointer to the
  // template, so the fixture keeps ownership of it.
  TheObjectPool& MakePool(Policy policy, int size, const std::string& tag = "Spark") {
    auto* holder = w.world.CreateObject("Pools");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<TheObjectPool>();
    pool->Pools.push_back(Lumakit::Pool{tag, {prefab.get()}, size, policy});
    holder->SetActive(true);
    return *pool;
  }
  engine::GameObject* Take() {
    return TheObjectPool::Get("Spark", engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0), true);
  }

  vantora_test::GameTestWorld w;
  std::unique_ptr<engine::GameObject> prefab;
};

TEST_F(ObjectPoolTest, LimitAnswersNoneUntilACopyIsPutBackFirstBackFirstOut) {
  MakePool(Policy::LIMIT, 2);
  engine::GameObject* a = Take();
  engine::GameObject* b = Take();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_EQ(a->GetTransform().Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(Take(), nullptr);
  // Put back in the order b, a and handed out in the same order: the free copies form a queue, not
  // a stack.
  Lumakit::PoolExtensionMethods::PoolDestroy(b);
  Lumakit::PoolExtensionMethods::PoolDestroy(a);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(Take(), b);
  EXPECT_EQ(Take(), a);
}

TEST_F(ObjectPoolTest, ReuseTakesBackTheLatestActivatedCopy) {
  MakePool(Policy::REUSE, 2);
  engine::GameObject* a = Take();
  // The steps between the two takes give the copies different activation times, which is what
  // decides the one to be reused.
  w.Steps(3);
  engine::GameObject* b = Take();
  w.Steps(3);
  // Drops the B from b's first handout, so that what remains belongs to the reuse alone.
  b->GetComponent<PlayLog>()->events.clear();
  engine::GameObject* again = TheObjectPool::Get("Spark", engine::Vec3(9, 9, 9), engine::Quat(1, 0, 0, 0), true);
  EXPECT_EQ(again, b);
  // The reused copy gets its end call before its new begin call, as if it had been put back and
  // taken normally.
  EXPECT_EQ(b->GetComponent<PlayLog>()->events, "EB");
  EXPECT_EQ(b->GetTransform().Position(), engine::Vec3(9, 9, 9));
  EXPECT_TRUE(a->ActiveSelf());
}

TEST_F(ObjectPoolTest, ReuseWithNothingInUseLogs) {
  // With size 0 there is no copy to take back, so reuse ends in null and an error rather than a
  // new copy.
  MakePool(Policy::REUSE, 0);
  engine::ScopedLogCapture cap;
  EXPECT_EQ(Take(), nullptr);
  EXPECT_TRUE(cap->Contains("[ERROR] RemoveObjectFromUse:( Spark -1", engine::LogLevel::Error));
}

TEST_F(ObjectPoolTest, GrowMakesACopyWithTheNextId) {
  TheObjectPool& pool = MakePool(Policy::GROW, 1);
  engine::GameObject* a = Take();
  engine::GameObject* b = Take();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(b->GetComponent<PoolObject>()->PoolID, 1);
  // ObjectsInUse has an entry for both copies, the one made at the start and the grown one.
  EXPECT_EQ(pool.PoolDict.at("Spark")->ObjectsInUse.size(), 2u);
}

TEST_F(ObjectPoolTest, PutBackTwiceDoesNothingTheSecondTime) {
  MakePool(Policy::LIMIT, 1);
  engine::GameObject* a = Take();
  TheObjectPool::PutBack(a->GetComponent<PoolObject>());
  // If the second call queued the copy again, a pool of one would hand out the same object twice
  // and the last Take would not be null.
  TheObjectPool::PutBack(a->GetComponent<PoolObject>());
  EXPECT_EQ(Take(), a);
  EXPECT_EQ(Take(), nullptr);
}

TEST_F(ObjectPoolTest, LifetimeReturnsTheCopy) {
  MakePool(Policy::LIMIT, 1);
  // Lifetime is set on the template, so it reaches copies made afterwards. The first pool is
  // therefore destroyed and a second one built, which also leaves the static Get a single pool to
  // find.
  prefab->GetComponent<PoolObject>()->Lifetime = 3;
  w.world.DestroyImmediate(w.world.FindByPath("Pools"));
  MakePool(Policy::LIMIT, 1);
  engine::GameObject* a = Take();
  // 29 steps of 0.1 are 2.9 seconds, just short of the lifetime of 3; two more make 3.1. Staying
  // off the exact 3.0 keeps float rounding out of the result.
  w.Steps(29, 0.1f);
  EXPECT_TRUE(a->ActiveSelf());
  w.Steps(2, 0.1f);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_EQ(Take(), a);
}

TEST_F(ObjectPoolTest, SameTagTwiceMakesOnePoolFromTheFirst) {
  auto* holder = w.world.CreateObject("Pools");
  holder->SetActive(false);
  auto* pool = holder->AddComponent<TheObjectPool>();
  pool->Pools.push_back(Lumakit::Pool{"Spark", {prefab.get()}, 1, Policy::LIMIT});
  pool->Pools.push_back(Lumakit::Pool{"Spark", {prefab.get()}, 5, Policy::GROW});
  holder->SetActive(true);
  ASSERT_EQ(pool->PoolDict.size(), 1u);
  // Nothing has been taken yet, but the size is already 1: the list has an entry per copy made.
  // The 1 comes from the first entry, not the 5 of the second.
  EXPECT_EQ(pool->PoolDict.at("Spark")->ObjectsInUse.size(), 1u);
  EXPECT_EQ(pool->PoolDict.at("Spark")->Resize, Policy::LIMIT);
}

TEST_F(ObjectPoolTest, ErrorsAreLogged) {
  engine::ScopedLogCapture cap;
  // This has to run before MakePool, since the message is about the missing pool and not about the
  // null argument.
  TheObjectPool::PutBack(nullptr);
  EXPECT_TRUE(cap->Contains("[ERROR] Trying to Put Back object to Pool -> But there is no TheObjectPool exists."));
  EXPECT_EQ(Take(), nullptr);
  MakePool(Policy::LIMIT, 1);
  EXPECT_EQ(TheObjectPool::Get("Nope", false), nullptr);
  EXPECT_TRUE(cap->Contains("Pools [ERROR] Unable to Find Pool with TAG: Nope", engine::LogLevel::Error));
  Lumakit::PoolExtensionMethods::PoolDestroy(nullptr);
  EXPECT_TRUE(cap->Contains("[ERROR] Custom Destroy on Destroed Game Object", engine::LogLevel::Error));
}

TEST_F(ObjectPoolTest, TemplatesAreUsedInTurn) {
  auto other = engine::GameObject::CreateDetached("Smoke");
  other->AddComponent<PoolObject>();
  auto* holder = w.world.CreateObject("Pools");
  holder->SetActive(false);
  auto* pool = holder->AddComponent<TheObjectPool>();
  pool->Pools.push_back(Lumakit::Pool{"Mixed", {prefab.get(), other.get()}, 3, Policy::LIMIT});
  holder->SetActive(true);
  std::vector<std::string> names;
  // Three copies from two templates: copy 0 is Spark, copy 1 Smoke, and copy 2 wraps round to
  // Spark.
  for (int i = 0; i < 3; ++i) names.push_back(TheObjectPool::Get("Mixed", false)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Spark", "Smoke", "Spark"}));
}

TEST_F(ObjectPoolTest, DisableAfterPlayHidesOrReturnsAfterTheEffect) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    auto* object = w.world.CreateObject("Effect");
    object->SetActive(false);
    auto* effect = object->AddComponent<FakeEffect>();  // 2 s at double speed: 1 s
    auto* hide = object->AddComponent<Lumakit::DisableAfterPlay>();
    hide->PS = effect;
    hide->Delay = 0.5f;
    hide->bDestroy = destroy;
    object->SetActive(true);
    // The effect takes 1 second and the delay 0.5, so the object goes at 1.5: still there after
    // 1.4, gone after 1.7.
    w.Steps(14, 0.1f);
    ASSERT_NE(w.world.FindByPath("Effect"), nullptr);
    EXPECT_TRUE(object->ActiveSelf());
    w.Steps(3, 0.1f);
    // After destruction the pointer must not be touched, so the object is looked up by path
    // instead.
    if (destroy)
      EXPECT_EQ(w.world.FindByPath("Effect"), nullptr);
    else
      EXPECT_FALSE(object->ActiveSelf());
    // The hidden object still exists and would answer to the path "Effect" in the next round.
    if (!destroy) w.world.DestroyImmediate(object);
  }
}

// The engine's own particle system is an effect it can time: 2 s at double speed plays for 1 s, then the delay.
TEST_F(ObjectPoolTest, DisableAfterPlayTimesTheEnginesParticleSystem) {
  auto* object = w.world.CreateObject("Burst");
  object->SetActive(false);
  auto* ps = object->AddComponent<engine::ParticleSystem>();
  ps->duration = 2.f;
  ps->simulationSpeed = 2.f;
  auto* hide = object->AddComponent<Lumakit::DisableAfterPlay>();
  hide->Delay = 0.5f;  // no PS set, as in a data file: the particle system beside it is found
  object->SetActive(true);
  // Checked before the first step: the link is in place by the time activation returns.
  EXPECT_EQ(hide->PS.Get(), ps);
  w.Steps(14, 0.1f);
  EXPECT_TRUE(object->ActiveSelf());
  w.Steps(3, 0.1f);
  EXPECT_FALSE(object->ActiveSelf());
}

// Data files can name the pool components, the localised label and the sound components.
TEST(ComponentNames, PoolLocaleAndSoundComponentsLoadFromData) {
  // Registration comes first, because the reader can only build a component whose type name is
  // known.
  Vantora::RegisterCoreComponents();
  Vantora::RegisterLocaleComponents();
  Vantora::RegisterSoundComponents();
  for (const char* type : {"TheObjectPool", "PoolObject", "DisableAfterPlay", "LocaleText", "SoundManager",
                           "PlaySoundOnEnable", "ButtonClickSound", "AudioSource"}) {
    const std::string text = std::string(R"({"format": "vantora-template", "version": 1, "root": {"name": "x",
        "components": [{"type": ")") +
                             type + R"("}]}})";
    // The message below tests for an empty list first, since front() on an empty vector is
    // undefined.
    std::vector<std::string> errors;
    EXPECT_NE(engine::TemplateReader::ReadTemplateText(text, "names.template.json", {}, &errors), nullptr)
        << type << ": " << (errors.empty() ? "" : errors.front());
  }
}

}  // namespace
