// [AnimNodeBase] graph instances: initialise once, cache bones on skeleton changes, update then evaluate;
// pose links, exposed pin values and debug branches.
#include "AnimationTestTypes.h"

#include "Animation/AnimGraphInstance.h"

/** A node that counts its calls, lifts a bone of its input by Offset and can be bound from an instance. */
struct FTestLiftNode : FAnimNode_Base
{
    USTRUCT_BODY(FTestLiftNode)

    FPoseLink Input;
    // Added to the Z of bone 1 on top of what the input produced, so chained nodes add up.
    float Offset = 0.f;
    // Gates the lift alone; the input is still updated and evaluated when this is false.
    bool bEnabled = true;

    int32 Initialized = 0;
    int32 CachedBones = 0;
    // Borrowed log, null when the calls needn't be recorded. The vector has to outlive the last
    // update or evaluation that reaches the node.
    std::vector<std::string>* Calls = nullptr;

    void Initialize_AnyThread(const FAnimationInitializeContext& Context) override
    {
        ++Initialized;
        // Passing the call on is what lets nodes further down the chain initialise; the node has
        // to do it itself for its own link.
        Input.Initialize(Context);
    }
    void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) override
    {
        ++CachedBones;
        Input.CacheBones(Context);
    }
    void Update_AnyThread(const FAnimationUpdateContext& Context) override
    {
        // Bound values are copied in before anything else, so the Evaluate that follows works with
        // this frame's Offset and bEnabled.
        GetEvaluateGraphExposedInputs().Execute(Context);
        Record("Update");
        Input.Update(Context);
    }
    void Evaluate_AnyThread(FPoseContext& Output) override
    {
        Record("Evaluate");
        // The input fills the pose first and the lift is added to its result. In the other order
        // the input would write over the lift.
        Input.Evaluate(Output);
        // The lift touches index 1, so a pose with just a root bone is passed through unchanged.
        if (bEnabled && Output.Pose.GetNumBones() > 1)
        {
            Output.Pose[FCompactPoseBoneIndex(1)].Translation.Z += Offset;
        }
    }
    void GatherDebugData(FNodeDebugData& DebugData) override
    {
        DebugData.AddDebugItem("Lift");
        // The branch carries half of this node's weight, and the input writes its lines into that
        // branch. Two chained nodes thus end at 0.5 * 0.5 = 0.25.
        Input.GatherDebugData(DebugData.BranchFlow(0.5f, "Input"));
    }
    void Record(const char* Call)
    {
        if (Calls)
        {
            Calls->push_back(Call);
        }
    }
};

IMPLEMENT_DERIVED_STRUCT(FTestLiftNode, FAnimNode_Base, "/Script/AnimationTests")
{
    // BindProperty finds its target by these names, so a pin that a test binds by name has to be
    // listed here. The counters and the log pointer are plain test state and stay out.
    REFLECT_PROPERTY(Input);
    REFLECT_PROPERTY(Offset);
    REFLECT_PROPERTY(bEnabled);
}

/** The owner of a graph whose field feeds a node's pin. */
class UTestGraphInstance : public UAnimGraphInstance
{
    UCLASS_BODY(UTestGraphInstance, UAnimGraphInstance)

    float DesiredOffset = 5.f;
};

IMPLEMENT_CLASS(UTestGraphInstance, "/Script/AnimationTests")
{
    // Registered so that a handler can look the field up by name as the source of a copy.
    REFLECT_PROPERTY(DesiredOffset);
}

class FAnimNodeBaseTest : public FAnimationFixture
{
protected:
    // Setting the class makes the mesh create the instance, which is then read back. The result is
    // null if the mesh holds an instance of another class.
    UTestGraphInstance* GiveGraph(USkeletalMeshComponent* Mesh)
    {
        Mesh->SetAnimInstanceClass(UTestGraphInstance::StaticClass());
        return Cast<UTestGraphInstance>(Mesh->GetAnimInstance());
    }
};

TEST_F(FAnimNodeBaseTest, GraphInitialisesOnceCachesBonesOnSkeletonChangesAndUpdatesThenEvaluates)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTestGraphInstance* Graph = GiveGraph(Actor->Mesh);
    ASSERT_NE(Graph, nullptr);
    std::vector<std::string> Calls;
    // This reference is still used after the second AddNode, so adding a node must not move those
    // already handed out.
    FTestLiftNode& Outer = Graph->AddNode<FTestLiftNode>();
    FTestLiftNode& Inner = Graph->AddNode<FTestLiftNode>();
    Outer.Input.SetLinkNode(&Inner);
    // Only the outer node gets the log; with both recording, the calls of the two nodes would be
    // interleaved.
    Outer.Calls = &Calls;
    Outer.Offset = 2.f;
    Inner.Offset = 1.f;
    Graph->Root.SetLinkNode(&Outer);

    Step(3);
    EXPECT_EQ(Outer.Initialized, 1);
    EXPECT_EQ(Inner.Initialized, 1) << "the link passes initialisation on";
    EXPECT_EQ(Outer.CachedBones, 1);
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"Update", "Evaluate", "Update", "Evaluate", "Update", "Evaluate"}));
    // The spine's reference Z is 10; the inner node makes it 11 and the outer one 13.
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 13.f))
        << "the unlinked inner input gives the reference pose; each node adds its offset";

    USkeleton* Taller = NewObject<USkeleton>(Assets);
    Taller->AddBone("root", NAME_None, FTransform::Identity);
    // The spine has to be the second bone added, since the nodes lift index 1. Its Z of 40 plus
    // the offsets 1 and 2 gives the 43 checked below.
    Taller->AddBone("spine", "root", FTransform(FVector(0.f, 0.f, 40.f)));
    USkeletalMesh* TallMesh = NewObject<USkeletalMesh>(Assets);
    TallMesh->Skeleton = Taller;
    Actor->Mesh->SetSkeletalMesh(TallMesh);
    Step();
    // Still 1: the graph instance and its nodes survive the mesh change, and just the bone data is
    // rebuilt.
    EXPECT_EQ(Outer.Initialized, 1);
    EXPECT_EQ(Outer.CachedBones, 2) << "a new skeleton caches bones again";
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 43.f));
}

TEST_F(FAnimNodeBaseTest, ExposedValueHandlerCopiesBoundValuesIntoTheNode)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTestGraphInstance* Graph = GiveGraph(Actor->Mesh);
    FTestLiftNode& Node = Graph->AddNode<FTestLiftNode>();
    Graph->Root.SetLinkNode(&Node);
    // The node keeps a pointer to this local handler, so the link is cleared at the end of the
    // test, before the handler goes out of scope.
    FExposedValueHandler Handler;
    EXPECT_TRUE(Handler.BindProperty(Graph, "DesiredOffset", FTestLiftNode::StaticStruct(), &Node, "Offset"));
    EXPECT_FALSE(
        Handler.BindProperty(Graph, "DesiredOffset", FTestLiftNode::StaticStruct(), &Node, "bEnabled"))
        << "types must match";
    EXPECT_FALSE(Handler.BindProperty(Graph, "Missing", FTestLiftNode::StaticStruct(), &Node, "Offset"));
    bool bSwitch = false;
    // This copy works on raw addresses instead of names, so bSwitch has to stay alive through the
    // Step below.
    Handler.AddCopy(&Node.bEnabled, &bSwitch);
    Node.SetExposedValueHandler(&Handler);
    EXPECT_EQ(&Node.GetEvaluateGraphExposedInputs(), &Handler);

    // Changed after binding on purpose: the node must receive 7, read during the update, and not
    // the 5 that the field held when it was bound.
    Graph->DesiredOffset = 7.f;
    Step();
    EXPECT_EQ(Node.Offset, 7.f);
    EXPECT_FALSE(Node.bEnabled);
    // Z stays at the reference 10 and doesn't reach 17, so the bound false arrived before the
    // evaluation.
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 10.f))
        << "disabled by its pin";
    Node.SetExposedValueHandler(nullptr);
}

TEST_F(FAnimNodeBaseTest, UnlinkedRootGivesTheReferencePoseAndAMontageOverridesTheGraph)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTestGraphInstance* Graph = GiveGraph(Actor->Mesh);
    Step();
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 10.f));

    UAnimSequence* Sequence = MakeSequence("Duck", 0.3f);
    Sequence->AddTrack("spine", {FVector(0.f, 0.f, 4.f)}, {}, {});
    Graph->Montage_Play(MakeMontage(Sequence));
    Step();
    // The Z is exactly the track's 4, with nothing of the graph's 10 mixed in, from the montage's
    // first frame on.
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 4.f));
    // One frame of the montage has already run, so this many more go one frame past the one that
    // reaches its end.
    Step(FrameReaching(0.3f));
    EXPECT_EQ(Actor->Mesh->GetBoneSpaceTransforms()[1].Translation, FVector(0.f, 0.f, 10.f))
        << "the graph's pose returns when the montage ends";
}

TEST_F(FAnimNodeBaseTest, DebugDataBranchesCarryTheirWeight)
{
    AAnimTestActor* Actor = SpawnMeshActor();
    UTestGraphInstance* Graph = GiveGraph(Actor->Mesh);
    FTestLiftNode& Outer = Graph->AddNode<FTestLiftNode>();
    FTestLiftNode& Inner = Graph->AddNode<FTestLiftNode>();
    Outer.Input.SetLinkNode(&Inner);
    Graph->Root.SetLinkNode(&Outer);
    FNodeDebugData Debug;
    // Debug data is gathered without a Step, so it depends on the links alone and not on an
    // earlier update.
    Graph->GetProxyOnGameThread<FAnimGraphInstanceProxy>().GatherDebugData(Debug);

    ASSERT_EQ(Debug.GetLines().Num(), 4);
    // Joins indent, weight and text into one string. std::to_string prints six decimals, hence the
    // 0.500000 in the expected lines.
    const auto Describe = [](const FNodeDebugData::FLine& Line)
    { return std::to_string(Line.Indent) + " " + std::to_string(Line.Weight) + " " + *Line.Text; };
    EXPECT_EQ(Describe(Debug.GetLines()[0]), "0 1.000000 Lift");
    EXPECT_EQ(Describe(Debug.GetLines()[1]), "1 0.500000 Input");
    EXPECT_EQ(Describe(Debug.GetLines()[2]), "1 0.500000 Lift");
    EXPECT_EQ(Describe(Debug.GetLines()[3]), "2 0.250000 Input");
}
