/*
 * Checks how an Event keeps and calls its handlers: in what order, how one is removed, and what
 * happens when the list or the listeners change during a raise. The fixture makes Listener
 * components that append their label and the raised value to a shared log, so comparing the log
 * shows both who was called and in which order. Method handlers are tied to a component in the
 * world, which lets the tests destroy its object without removing the handler first.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace engine {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;
  void OnPing(int v) { log->push_back(label + std::to_string(v)); }
  void OnPong(int v) { log->push_back(label + "pong" + std::to_string(v)); }
  REFLECT(Listener)
};

class EventTest : public ::testing::Test {
 protected:
  // The log pointer is set only after AddComponent returns, so a listener has to come from here
  // before it is raised to; OnPing and OnPong use the pointer unchecked.
  Listener* Make(const std::string& label) {
    auto* l = world.CreateObject(label)->AddComponent<Listener>();
    l->log = &log;
    l->label = label;
    return l;
  }
  std::vector<std::string> log;
  World world;
  Event<int> ev;
};

TEST_F(EventTest, HandlersRunInAdditionOrder) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  // Added in the reverse of creation order, so the expected b1, a1 can come only from the order of
  // the Add calls.
  ev.Add(b, &Listener::OnPing);
  ev.Add(a, &Listener::OnPing);
  ev.Add([&](int v) { log.push_back("fn" + std::to_string(v)); });
  ev.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "fn1"}));
}

TEST_F(EventTest, RemoveByObjectAndMethodIdentity) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  ev.Add(a, &Listener::OnPing);
  ev.Add(a, &Listener::OnPong);
  ev.Add(b, &Listener::OnPing);
  // Removal matches the pair of object and method: a's OnPong and b's OnPing both stay, and a
  // second removal of the same pair finds nothing and returns false.
  EXPECT_TRUE(ev.Remove(a, &Listener::OnPing));
  EXPECT_FALSE(ev.Remove(a, &Listener::OnPing)) << "already removed";
  ev.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"apong2", "b2"}));
}

TEST_F(EventTest, DestroyedObjectsHandlerIsNeverCalled) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  ev.Add(a, &Listener::OnPing);
  ev.Add(b, &Listener::OnPing);
  world.DestroyImmediate(&a->GetGameObject());
  ev.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"b3"}));
  EXPECT_EQ(ev.Count(), 1u);
}

TEST_F(EventTest, ChangesDuringRaiseAreSafe) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Listener* c = Make("c");
  ev.Add([&](int) {
    ev.Remove(b, &Listener::OnPing);  // later in this raise: not called
    ev.Add(c, &Listener::OnPing);     // added now: first runs on the next raise
  });
  ev.Add(b, &Listener::OnPing);
  ev.Add(a, &Listener::OnPing);
  // The list starts as fn, b, a. This raise drops b, appends c and calls only a. The next one
  // starts from fn, a, c and appends c again, so duplicates are kept, but c5 appears once.
  ev.Raise(4);
  EXPECT_EQ(log, (std::vector<std::string>{"a4"}));
  log.clear();
  ev.Raise(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a5", "c5"})) << "the second copy of c added in this raise waits";
}

TEST_F(EventTest, HandlerDestroyingLaterListenerDuringRaise) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  ev.Add([&](int) { world.DestroyImmediate(&b->GetGameObject()); });
  ev.Add(b, &Listener::OnPing);
  ev.Add(a, &Listener::OnPing);
  ev.Raise(6);
  EXPECT_EQ(log, (std::vector<std::string>{"a6"}));
}

}  // namespace
}  // namespace engine
