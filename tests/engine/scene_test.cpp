/*
 * Drives a scene frame by frame and checks the order in which behaviours start, update and are
 * destroyed, along with node lookup, the tree, transforms and services. Probes append labelled
 * entries to a trace shared by the whole test, and hooks inside their updates change the scene in
 * mid-frame. Many tests run one frame to get the starts out of the way, clear the trace, then
 * compare the next frame's entries with an exact list. The fixture base supplies the scene, the
 * clock and the log capture.
 */
#include "engine/game_error.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bm {
namespace {

using Trace = std::vector<std::string>;

// Logs its callbacks as "label.event" in a trace it does not own, so the trace has to outlive the
// calls. The order value decides when it starts, not when it updates.
struct Probe : Behavior {
    Probe(Trace& trace, std::string label, int order = 0) : trace_(trace), label_(std::move(label)), order_(order) {}
    void Start() override { trace_.push_back(label_ + ".start"); }
    void Update(double) override {
        trace_.push_back(label_ + ".update");
        // A copy, because the hook may clear itself while it runs.
        if (auto hook = onUpdate) hook();
    }
    void OnDestroy() override { trace_.push_back(label_ + ".destroy"); }
    int StartOrder() const override { return order_; }

    // Runs after the update has been recorded, so whatever the hook causes appears behind that
    // entry in the trace.
    std::function<void()> onUpdate;

private:
    Trace& trace_;
    std::string label_;
    int order_;
};

class SceneTest : public ::testing::Test, public test::EngineFixture {
protected:
    Trace trace;
};

TEST_F(SceneTest, BehavioursStartByStartOrderThenCreationBeforeAnyUpdate) {
    scene.CreateNode("Saver").AddBehavior<Probe>(trace, "saver", 10);
    scene.CreateNode("Hub").AddBehavior<Probe>(trace, "hub", -1);
    scene.CreateNode("PlotA").AddBehavior<Probe>(trace, "plotA");
    scene.CreateNode("PlotB").AddBehavior<Probe>(trace, "plotB");
    scene.Frame(0.1);
    // Starts sort by order: -1, then the two zeros as created, then 10. Updates ignore that order
    // and follow creation, which puts the saver first.
    const Trace expected{"hub.start",    "plotA.start", "plotB.start",  "saver.start",
                         "saver.update", "hub.update",  "plotA.update", "plotB.update"};
    EXPECT_EQ(trace, expected);
}

TEST_F(SceneTest, BehaviourAddedDuringAFrameStartsAndUpdatesFromTheNextFrame) {
    Node& node = scene.CreateNode("Spawner");
    auto& spawner = node.AddBehavior<Probe>(trace, "spawner");
    spawner.onUpdate = [&] {
        // Without this the second frame would spawn another child.
        spawner.onUpdate = nullptr;
        node.CreateChild("Spawned").AddBehavior<Probe>(trace, "spawned");
    };
    scene.Frame(0.1);
    EXPECT_EQ(trace, (Trace{"spawner.start", "spawner.update"}));
    trace.clear();
    scene.Frame(0.1);
    // The new behaviour starts ahead of the updates of this frame, but its own update comes after
    // the spawner's because it was created later.
    EXPECT_EQ(trace, (Trace{"spawned.start", "spawner.update", "spawned.update"}));
}

TEST_F(SceneTest, InactiveNodesNeitherStartNorUpdateUntilActive) {
    Node& parent = scene.CreateNode("Parent");
    parent.CreateChild("Child").AddBehavior<Probe>(trace, "child");
    // The child's own flag is untouched; an inactive ancestor is enough to hold it back.
    parent.SetActive(false);
    scene.Frame(0.1);
    EXPECT_TRUE(trace.empty());
    parent.SetActive(true);
    scene.Frame(0.1);
    EXPECT_EQ(trace, (Trace{"child.start", "child.update"}));
}

TEST_F(SceneTest, WaitingBehavioursStartByStartOrderWithLaterOnesOnceActive) {
    Node& hidden = scene.CreateNode("Hidden");
    hidden.SetActive(false);
    hidden.CreateChild("Late").AddBehavior<Probe>(trace, "late", 5);
    hidden.CreateChild("Early").AddBehavior<Probe>(trace, "early", -5);
    Step(0.3);  // several frames with nothing able to start
    hidden.CreateChild("Middle").AddBehavior<Probe>(trace, "middle", 0);
    hidden.CreateChild("Late2").AddBehavior<Probe>(trace, "late2", 5);
    scene.Frame(0.1);
    EXPECT_TRUE(trace.empty());
    hidden.SetActive(true);
    scene.Frame(0.1);
    // The two behaviours of order 5 start as they were created, although one waited through
    // several frames more than the other. Updates follow creation again, so "late" leads them.
    EXPECT_EQ(trace, (Trace{"early.start", "middle.start", "late.start", "late2.start", "late.update", "early.update",
                            "middle.update", "late2.update"}));
}

// The update list is fixed before the first update, and only started behaviours are on it: one
// attached by a timer (before the updates) and started from an update waits for the next frame.
TEST_F(SceneTest, BehaviourStartedDuringTheUpdatesFirstUpdatesNextFrame) {
    Node& node = scene.CreateNode("Node");
    auto& starter = node.AddBehavior<Probe>(trace, "starter");
    scene.Frame(0.1);
    trace.clear();
    // The zero delay fires in this frame's timer pass, after the pending starts have been handled.
    // The child is therefore still waiting when the updates begin.
    scene.GetScheduler().Delay(&node, 0.0, [&] { node.CreateChild("Child").AddBehavior<Probe>(trace, "child"); });
    starter.onUpdate = [&] {
        starter.onUpdate = nullptr;
        // Starts the child in the middle of the updates, which puts child.start in the trace but
        // adds no child.update to this frame.
        scene.StartPending();
    };
    scene.Frame(0.1);
    EXPECT_EQ(trace, (Trace{"starter.update", "child.start"}));
    trace.clear();
    scene.Frame(0.1);
    EXPECT_EQ(trace, (Trace{"starter.update", "child.update"}));
}

TEST_F(SceneTest, UpdateThatDeactivatesOrMovesLaterNodesSkipsThemThisFrame) {
    Node& first = scene.CreateNode("First");
    Node& group = scene.CreateNode("Group");
    Node& member = group.CreateChild("Member");
    Node& wanderer = scene.CreateNode("Wanderer");
    Node& parked = scene.CreateNode("Parked");
    parked.SetActive(false);
    auto& switcher = first.AddBehavior<Probe>(trace, "first");
    member.AddBehavior<Probe>(trace, "member");
    wanderer.AddBehavior<Probe>(trace, "wanderer");
    auto& self = scene.CreateNode("Self").AddBehavior<Probe>(trace, "self");
    self.GetNode().AddBehavior<Probe>(trace, "selfSibling");
    scene.Frame(0.1);
    trace.clear();
    switcher.onUpdate = [&] {
        switcher.onUpdate = nullptr;
        group.SetActive(false);
        // The wanderer stays active itself but now hangs below an inactive parent, which must
        // count just as much as being switched off directly.
        wanderer.SetParent(parked);
    };
    self.onUpdate = [&] {
        self.onUpdate = nullptr;
        self.GetNode().SetActive(false);  // its second behaviour must not run either
    };
    scene.Frame(0.1);
    // Member, wanderer and selfSibling are missing: activity is judged when a behaviour's turn
    // comes, not when the frame begins.
    EXPECT_EQ(trace, (Trace{"first.update", "self.update"}));
}

TEST_F(SceneTest, LookupByNameAndTagIsDepthFirstInChildOrder) {
    Node& a = scene.CreateNode("A");
    Node& deep = a.CreateChild("Target");
    scene.CreateNode("Target");
    deep.AddTag("Plot");
    a.AddTag("Plot");
    Node& b = scene.CreateNode("B");
    b.AddTag("Plot");
    // A repeated tag is stored once, so the single RemoveTag below is enough to clear it.
    b.AddTag("Plot");
    // The nested match wins over the top-level one, because the whole subtree of A is searched
    // before its next sibling.
    EXPECT_EQ(scene.Find("Target"), &deep);
    EXPECT_EQ(scene.Find("Nothing"), nullptr);
    EXPECT_EQ(a.FindChild("Target"), &deep);
    EXPECT_EQ(scene.FindWithTag("Plot"), (std::vector<Node*>{&a, &deep, &b}));
    EXPECT_EQ(b.Tags().size(), 1u);
    b.RemoveTag("Plot");
    EXPECT_FALSE(b.HasTag("Plot"));
}

TEST_F(SceneTest, DestroyTellsBehavioursHidesNodeAndRemovesItAtFrameEnd) {
    Node& building = scene.CreateNode("Building");
    building.AddTag("Building");
    building.AddBehavior<Probe>(trace, "building");
    building.CreateChild("Roof").AddBehavior<Probe>(trace, "roof");
    scene.Frame(0.1);
    trace.clear();

    building.Destroy();
    // OnDestroy has already run when Destroy returns, parent before child. Removal from the tree
    // comes later, so references to the nodes still work in the checks that follow.
    EXPECT_EQ(trace, (Trace{"building.destroy", "roof.destroy"}));
    EXPECT_TRUE(building.IsDestroyed());
    EXPECT_TRUE(building.Child(0).IsDestroyed());
    EXPECT_EQ(scene.Find("Building"), nullptr);
    EXPECT_EQ(scene.Find("Roof"), nullptr);
    EXPECT_TRUE(scene.FindWithTag("Building").empty());
    EXPECT_EQ(scene.Root().ChildCount(), 1u);  // still in the tree until the frame ends
    building.Destroy();                        // a second Destroy changes nothing
    EXPECT_EQ(trace.size(), 2u);

    scene.Frame(0.1);
    EXPECT_EQ(scene.Root().ChildCount(), 0u);
    EXPECT_EQ(trace.size(), 2u);  // no update after destruction
}

TEST_F(SceneTest, DestroyingAndAddingSiblingsDuringUpdatesIsSafe) {
    Node& first = scene.CreateNode("First");
    Node& second = scene.CreateNode("Second");
    auto& killer = first.AddBehavior<Probe>(trace, "first");
    second.AddBehavior<Probe>(trace, "second");
    scene.Frame(0.1);
    trace.clear();
    killer.onUpdate = [&] {
        killer.onUpdate = nullptr;
        second.Destroy();
        // Fifty additions would make a growing container reallocate while the updates are walking
        // the scene, so the walk must not depend on stale iterators or references.
        for (int i = 0; i < 50; ++i) scene.CreateNode("New" + std::to_string(i)).AddBehavior<Probe>(trace, "new");
        // The hook being executed is a local copy in Probe::Update, and nothing there touches the
        // probe after the hook returns, so the probe may go away at this point.
        first.RemoveBehavior(killer);  // removing the running behaviour itself
    };
    scene.Frame(0.1);
    EXPECT_EQ(trace, (Trace{"first.update", "second.destroy", "first.destroy"}));
    EXPECT_EQ(first.GetBehavior<Probe>(), nullptr);
    // First and the fifty new nodes remain; Second left the tree when the frame ended.
    EXPECT_EQ(scene.Root().ChildCount(), 51u);
}

TEST_F(SceneTest, StartThatDestroysALaterPendingNodeSkipsItsStart) {
    Node& victim = scene.CreateNode("Victim");
    scene.CreateNode("Killer").AddBehavior<Probe>(trace, "killer", -1);
    victim.AddBehavior<Probe>(trace, "victim");
    struct DestroyOnStart : Behavior {
        Node* target;
        explicit DestroyOnStart(Node* t) : target(t) {}
        void Start() override { target->Destroy(); }
        int StartOrder() const override { return -5; }
    };
    // Created last, yet its order of -5 puts it before the killer at -1 and the victim at 0.
    scene.CreateNode("Destroyer").AddBehavior<DestroyOnStart>(&victim);
    scene.Frame(0.1);
    // A behaviour destroyed while waiting still gets OnDestroy, although its Start never ran.
    EXPECT_EQ(trace, (Trace{"victim.destroy", "killer.start", "killer.update"}));
}

TEST_F(SceneTest, ThrowingStartAndUpdateAreLoggedAndOthersGoOn) {
    struct Faulty : Behavior {
        void Start() override { throw GameError("StartBroke"); }
        void Update(double) override { throw GameError("UpdateBroke"); }
    };
    // Created before the healthy node, so its exceptions come first and would cut that node off if
    // they escaped the loop.
    scene.CreateNode("Faulty").AddBehavior<Faulty>();
    scene.CreateNode("Fine").AddBehavior<Probe>(trace, "fine");
    scene.Frame(0.1);
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "StartBroke"));
    // Both messages come from one frame: a Start that throws does not keep the behaviour from
    // being updated.
    EXPECT_TRUE(logCapture.Contains(LogLevel::Error, "UpdateBroke"));
    EXPECT_EQ(trace, (Trace{"fine.start", "fine.update"}));
}

TEST_F(SceneTest, ChildOrderSiblingIndexAndReparenting) {
    Node& list = scene.CreateNode("List");
    Node& a = list.CreateChild("a");
    Node& c = list.CreateChild("c");
    Node& b = list.CreateChildAt(1, "b");
    Node& first = list.CreateChildAt(99, "last");  // past the end appends
    EXPECT_EQ(b.SiblingIndex(), 1u);
    EXPECT_EQ(c.SiblingIndex(), 2u);
    EXPECT_EQ(first.SiblingIndex(), 3u);

    // The order goes from a, b, c, last to c, a, b, last.
    c.SetSiblingIndex(0);
    EXPECT_EQ(&list.Child(0), &c);
    EXPECT_EQ(&list.Child(1), &a);
    // An index past the end is clamped to the last place, 3 among four children.
    a.SetSiblingIndex(100);
    EXPECT_EQ(a.SiblingIndex(), 3u);

    Node& other = scene.CreateNode("Other");
    other.CreateChild("x");
    b.SetParent(other);
    EXPECT_EQ(b.Parent(), &other);
    // SetParent appends, so b lands behind x, and the old list closes the gap.
    EXPECT_EQ(b.SiblingIndex(), 1u);
    EXPECT_EQ(list.ChildCount(), 3u);

    EXPECT_THROW(other.SetParent(b), GameError);  // below its own child
    EXPECT_THROW(scene.Root().SetParent(other), GameError);
}

TEST_F(SceneTest, WorldTransformComposesThroughParents) {
    Node& parent = scene.CreateNode("Parent");
    parent.World().position = {10, 0, 0};
    parent.World().rotation = Quat::FromEulerDegrees({0, 90, 0});
    parent.World().scale = {2, 2, 2};
    Node& child = parent.CreateChild("Child");
    child.World().position = {1, 0, 0};
    const Vec3 world = child.WorldPosition();
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    // The local x of 1 is scaled to 2, the 90 degree turn about y carries +x to -z, and the
    // parent's position is added: (10, 0, -2).
    EXPECT_NEAR(world.z, -2.0f, 1e-5f);
    EXPECT_NEAR(child.WorldRotation().ToEulerDegrees().y, 90.0f, 1e-3f);
}

TEST_F(SceneTest, FrameMovesClockAndDrainsQueueBeforeStarts) {
    const double before = clock.UnixSecondsPrecise();
    scene.Queue().Post([&] { trace.push_back("queued"); });
    scene.CreateNode("N").AddBehavior<Probe>(trace, "n");
    scene.Frame(0.25);
    EXPECT_DOUBLE_EQ(clock.UnixSecondsPrecise(), before + 0.25);
    // The posted call runs inside Frame, ahead of n.start, so work from the queue can prepare what
    // a Start needs.
    EXPECT_EQ(trace.front(), "queued");
    EXPECT_EQ(scene.FrameCount(), 1u);
    EXPECT_DOUBLE_EQ(scene.DeltaTime(), 0.25);
}

TEST_F(SceneTest, ServicesRegisterAndUnregisterOnlyTheirOwnInstance) {
    int first = 1;
    int second = 2;
    Services& services = scene.GetServices();
    // Get throws for a missing service, while Find, used at the end, returns null.
    EXPECT_THROW(services.Get<int>(), GameError);
    services.Register(&first);
    // Unregister compares the instance and not just the type, so an outdated owner cannot remove
    // its replacement.
    services.Unregister(&second);
    EXPECT_EQ(&services.Get<int>(), &first);
    services.Unregister(&first);
    EXPECT_EQ(services.Find<int>(), nullptr);
}

}  // namespace
}  // namespace bm
