/*
 * Checks how the game's static events keep their subscribers and call them: order, duplicates,
 * matching on removal, changes during a fire, nested fires and the observer. The listeners append
 * a string to one shared list when called, and a test compares that list with the exact sequence
 * it expects, so a missing, extra or misplaced call fails. Events and list both outlive a single
 * test, which is why the fixture empties them. The last test ties subscriptions to the life of
 * scene components instead of local objects.
 */
#include "game/ui/GameEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// Shared by the listeners because a subscribed method has no other way to report back to the test.
// Tests that fire twice clear it in between, so that the second comparison holds the second fire
// alone.
std::vector<std::string> calls;

// Subscriptions hold pointers to listeners that are locals of a test body. Clearing after each
// test keeps a later fire from calling an object that is gone, and clearing before it drops
// whatever other code in the process had subscribed.
class GameEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameEvents::ClearAllForTests();
    calls.clear();
  }
  void TearDown() override { GameEvents::ClearAllForTests(); }
};

struct Listener {
  // Prefixes each record, so two listeners on the same method can be told apart, as in "a.A" and
  // "b.A".
  std::string name;
  void OnA() { calls.push_back(name + ".A"); }
  void OnB() { calls.push_back(name + ".B"); }
  void OnFlag(bool value) { calls.push_back(name + (value ? ".on" : ".off")); }
};

TEST_F(GameEventsTest, FiringWithNoSubscribersDoesNothing) {
  GameEvents::FireEventStartGameAction();
  GameEvents::FireEventSetSFXVolume(true);
  Listener l{"l"};
  GameEvents::ActionGameWin.Unsubscribe(&l, &Listener::OnA);  // not subscribed: no effect
  GameEvents::FireEventGameWinAction();
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameEventsTest, SubscribersRunInSubscriptionOrderOncePerSubscription) {
  Listener a{"a"}, b{"b"};
  GameEvents::ActionGameLose.Subscribe(&b, &Listener::OnA);
  GameEvents::ActionGameLose.Subscribe(&a, &Listener::OnA);
  GameEvents::ActionGameLose.Subscribe(&b, &Listener::OnA);
  GameEvents::FireEventGameLoseAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"b.A", "a.A", "b.A"}));

  calls.clear();
  // The list is b, a, b. Removing the earliest match leaves a, b, whereas removing the last would
  // leave b, a, so the expected order also settles which of the two goes.
  GameEvents::ActionGameLose.Unsubscribe(&b, &Listener::OnA);
  GameEvents::FireEventGameLoseAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "b.A"}))
      << "one unsubscribe removes one subscription";
}

TEST_F(GameEventsTest, UnsubscribeMatchesBothObjectAndMethod) {
  Listener a{"a"}, b{"b"};
  GameEvents::ActionGameWin.Subscribe(&a, &Listener::OnA);
  GameEvents::ActionGameWin.Subscribe(&a, &Listener::OnB);
  GameEvents::ActionGameWin.Subscribe(&b, &Listener::OnA);
  // Of a.A, a.B and b.A only the first matches both parts. Matching on the object alone would also
  // drop a.B, and on the method alone b.A.
  GameEvents::ActionGameWin.Unsubscribe(&a, &Listener::OnA);
  GameEvents::ActionGameWin.Unsubscribe(&b, &Listener::OnB);  // not subscribed
  GameEvents::FireEventGameWinAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.B", "b.A"}));
}

TEST_F(GameEventsTest, BoolEventsPassTheirArgument) {
  Listener a{"a"};
  GameEvents::ActionSetVolumeBGM.Subscribe(&a, &Listener::OnFlag);
  GameEvents::ActionSetVolumeHaptic.Subscribe(&a, &Listener::OnFlag);
  GameEvents::FireEventSetBGMVolume(false);
  GameEvents::FireEventSetHapticVolume(true);
  // Nobody subscribed to this event, so it must add no record; a third entry would mean the volume
  // events share subscribers.
  GameEvents::FireEventSetSFXVolume(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.off", "a.on"}));
}

// Subscribes or unsubscribes others while a fire runs.
struct Meddler {
  // Not owned; it has to outlive the fires that may call it.
  Listener* other;
  void SubscribeOther() {
    calls.push_back("subscribe");
    GameEvents::ActionStartGame.Subscribe(other, &Listener::OnA);
  }
  void UnsubscribeOther() {
    calls.push_back("unsubscribe");
    GameEvents::ActionStartGame.Unsubscribe(other, &Listener::OnA);
  }
};

// The first fire starts with adder, remover, doomed. Adding late and removing doomed on the way
// changes only the stored list, so doomed still runs and late does not.
TEST_F(GameEventsTest, AFireCallsTheListAsItWasWhenItBegan) {
  Listener late{"late"}, doomed{"doomed"};
  Meddler adder{&late}, remover{&doomed};
  GameEvents::ActionStartGame.Subscribe(&adder, &Meddler::SubscribeOther);
  GameEvents::ActionStartGame.Subscribe(&remover, &Meddler::UnsubscribeOther);
  GameEvents::ActionStartGame.Subscribe(&doomed, &Listener::OnA);
  GameEvents::FireEventStartGameAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"subscribe", "unsubscribe", "doomed.A"}));

  calls.clear();
  // Without this the next fire would subscribe late a second time. What remains is remover, late;
  // the remover then looks for doomed, finds nothing and changes nothing.
  GameEvents::ActionStartGame.Unsubscribe(&adder, &Meddler::SubscribeOther);
  GameEvents::FireEventStartGameAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"unsubscribe", "late.A"}));
}

// The replay chain: restart -> ClearAllData -> reset -> every target's RemoveSlots, nested.
struct Controller {
  void ClearAllData() {
    calls.push_back("ClearAllData");
    // Fires a second event from inside a handler of the first. The records on either side of it
    // show that both targets have run before this call returns.
    GameEvents::FireEvenGameResetAction();
    calls.push_back("ClearAllData done");
  }
};

TEST_F(GameEventsTest, NestedFiresRunToCompletionBeforeTheOuterFireGoesOn) {
  Controller controller;
  Listener target1{"t1"}, target2{"t2"}, after{"after"};
  GameEvents::ActionRestartGame.Subscribe(&controller, &Controller::ClearAllData);
  GameEvents::ActionRestartGame.Subscribe(&after, &Listener::OnB);
  GameEvents::ActionGameReset.Subscribe(&target1, &Listener::OnA);
  GameEvents::ActionGameReset.Subscribe(&target2, &Listener::OnA);
  GameEvents::FireEventRestartGameAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"ClearAllData", "t1.A", "t2.A", "ClearAllData done",
                                             "after.B"}));
}

struct Base {
  virtual ~Base() = default;
  virtual void Handle() { calls.push_back("base"); }
};
struct Derived : Base {
  void Handle() override { calls.push_back("derived"); }
};

TEST_F(GameEventsTest, InheritedMethodsSubscribeAndUnsubscribe) {
  Derived d;
  // The method is named through Base but the object is a Derived, so the call must go through
  // virtual dispatch and record "derived". Unsubscribing with the same pair has to find it again,
  // which the silent second fire proves.
  GameEvents::ActionResumeGame.Subscribe(&d, &Base::Handle);
  GameEvents::FireEventResumeGameAction();
  GameEvents::ActionResumeGame.Unsubscribe(&d, &Base::Handle);
  GameEvents::FireEventResumeGameAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"derived"}));
}

TEST_F(GameEventsTest, ObserverSeesEveryFireByName) {
  std::vector<std::string> seen;
  // The argument is empty for events that carry none, so a plain name and a name with "(false)"
  // stay distinct. The name is copied into a string because a string_view does not own its
  // characters.
  GameEvents::SetFireObserver([&](std::string_view name, std::optional<bool> argument) {
    seen.push_back(std::string(name) + (argument ? (*argument ? "(true)" : "(false)") : ""));
  });
  // No event has a subscriber here, so the observer must be told of a fire even when there is
  // nobody to call.
  GameEvents::FireEventStartGameAction();
  GameEvents::FireEventRestartGameAction();
  GameEvents::FireEventGameCompleteAction();
  GameEvents::FireEvenGameResetAction();
  GameEvents::FireEventGameWinAction();
  GameEvents::FireEventGameLoseAction();
  GameEvents::FireEventResumeGameAction();
  GameEvents::FireEventPauseGameAction();
  GameEvents::FireEventSetBGMVolume(true);
  GameEvents::FireEventSetSFXVolume(false);
  GameEvents::FireEventSetHapticVolume(true);
  GameEvents::FireEventSaveDataAction();
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "ActionStartGame", "ActionRestartGame", "ActionGameComplete",
                      "ActionGameReset", "ActionGameWin", "ActionGameLose", "ActionResumeGame",
                      "ActionPauseGame", "ActionSetVolumeBGM(true)", "ActionSetVolumeSFX(false)",
                      "ActionSetVolumeHaptic(true)", "ActionSaveData"}));
}

// A board piece that lives and dies with the scene, like a target.
class ResetListener : public engine::Component {
 public:
  void RemoveSlots() { calls.push_back(gameObject()->name + ".RemoveSlots"); }

 protected:
  void Awake() override {
    GameEvents::ActionGameReset.Subscribe(this, &ResetListener::RemoveSlots);
  }
  // Must name the same object and method as Awake did; otherwise the event would keep a pointer to
  // a destroyed component and call it on the next reset.
  void OnDestroy() override {
    GameEvents::ActionGameReset.Unsubscribe(this, &ResetListener::RemoveSlots);
  }
};

TEST_F(GameEventsTest, SceneObjectsAreCalledUntilTheirDestructionTakesEffect) {
  engine::Scene scene;
  auto* first = scene.CreateGameObject("first");
  first->AddComponent<ResetListener>();
  auto* second = scene.CreateGameObject("second");
  second->AddComponent<ResetListener>();
  scene.Step(1.0 / 60);

  scene.Destroy(first);  // requested this frame: still subscribed
  GameEvents::FireEvenGameResetAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"first.RemoveSlots", "second.RemoveSlots"}));

  scene.Step(1.0 / 60);  // the destruction takes effect and unsubscribes
  // No step follows before the fire, yet third is expected in the records, so its Awake must have
  // subscribed it by the time AddComponent returns.
  scene.CreateGameObject("third")->AddComponent<ResetListener>();
  calls.clear();
  GameEvents::FireEvenGameResetAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"second.RemoveSlots", "third.RemoveSlots"}));
  // Second and third remain. The count shows that first's entry has left the list and is not
  // merely passed over.
  EXPECT_EQ(GameEvents::ActionGameReset.SubscriberCount(), 2u);
}

}  // namespace
}  // namespace game
