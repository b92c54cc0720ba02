// The animation-graph node base: contexts, pose links, exposed pin values and debug data.
#pragma once

#include "Animation/BonePose.h"

#include <memory>

class FAnimInstanceProxy;
class UAnimInstance;
struct FAnimNode_Base;

/** What every graph step carries: the proxy of the instance that runs the graph. */
struct FAnimationBaseContext
{
    FAnimationBaseContext() = default;
    explicit FAnimationBaseContext(FAnimInstanceProxy* InAnimInstanceProxy)
        : AnimInstanceProxy(InAnimInstanceProxy)
    {
    }

    FAnimInstanceProxy* AnimInstanceProxy = nullptr;

    FAnimInstanceProxy* GetAnimInstanceProxy() const { return AnimInstanceProxy; }
    /** The proxy's bones; an empty container without a proxy. */
    const FBoneContainer& GetBoneContainer() const;
    /** The proxy's delta of the current update. */
    float GetDeltaSeconds() const;
};

struct FAnimationInitializeContext : FAnimationBaseContext
{
    using FAnimationBaseContext::FAnimationBaseContext;
};

struct FAnimationCacheBonesContext : FAnimationBaseContext
{
    using FAnimationBaseContext::FAnimationBaseContext;
};

struct FAnimationUpdateContext : FAnimationBaseContext
{
    FAnimationUpdateContext() = default;
    FAnimationUpdateContext(FAnimInstanceProxy* InAnimInstanceProxy, float InDeltaTime, float InWeight = 1.f)
        : FAnimationBaseContext(InAnimInstanceProxy), DeltaTime(InDeltaTime), CurrentWeight(InWeight)
    {
    }

    float DeltaTime = 0.f;
    float CurrentWeight = 1.f;

    float GetDeltaTime() const { return DeltaTime; }
    float GetFinalBlendWeight() const { return CurrentWeight; }
    /** The same update with the weight scaled, for a branch. */
    FAnimationUpdateContext FractionalWeight(float Multiplier) const
    {
        return FAnimationUpdateContext(AnimInstanceProxy, DeltaTime, CurrentWeight * Multiplier);
    }
};

/** The pose being evaluated: local transforms of every bone of the proxy's bone container. */
struct FPoseContext : FAnimationBaseContext
{
    FPoseContext() = default;
    /** A pose sized for the proxy's bones (its values are undefined until reset or filled). */
    explicit FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy);

    FCompactPose Pose;

    /** Points the pose at Bones and sizes it. */
    void SetBoneContainer(const FBoneContainer* Bones) { Pose.SetBoneContainer(Bones); }
    const FBoneContainer& GetBoneContainer() const { return Pose.GetBoneContainer(); }
    void ResetToRefPose() { Pose.ResetToRefPose(); }
};

/**
 * The values bound to a node's pins: a list of copies, set up by the graph's owner, from where the values
 * live (an instance's fields) into the node. Execute runs them in order.
 */
class FExposedValueHandler
{
public:
    using FCopyFunction = void (*)(void* Dest, const void* Source);

    /** Copies *Source into *Dest on every Execute. */
    template <typename T>
    void AddCopy(T* Dest, const T* Source)
    {
        Copies.Add(FCopyRecord{Dest, Source, [](void* To, const void* From) {
                                   *static_cast<T*>(To) = *static_cast<const T*>(From);
                               }});
    }
    /**
     * Copies SourceObject's reflected property SourcePropertyName into the field NodePropertyName of a
     * reflected node (NodeStruct at NodeData). False, and nothing bound, when either is missing or their
     * types differ.
     */
    bool BindProperty(const UObject* SourceObject, FName SourcePropertyName, const UScriptStruct* NodeStruct,
                      void* NodeData, FName NodePropertyName);
    void Execute(const FAnimationBaseContext& Context) const;
    int32 Num() const { return Copies.Num(); }

    /** A handler with nothing bound. */
    static const FExposedValueHandler& GetEmpty();

private:
    struct FCopyRecord
    {
        void* Dest = nullptr;
        const void* Source = nullptr;
        FCopyFunction Copy = nullptr;
        const FProperty* Property = nullptr;
    };
    TArray<FCopyRecord> Copies;
};

/** Lines of text about a graph, a branch per link. */
class FNodeDebugData
{
public:
    struct FLine
    {
        int32 Indent = 0;
        float Weight = 1.f;
        FString Text;
    };

    FNodeDebugData() : Lines(std::make_shared<TArray<FLine>>()) {}

    /** Adds a line at this branch's depth. */
    void AddDebugItem(const FString& Text, float Weight = 1.f);
    /** A branch one level deeper carrying Weight and a label (added as a line when not empty). */
    FNodeDebugData& BranchFlow(float Weight, const FString& Text = FString());
    const TArray<FLine>& GetLines() const { return *Lines; }
    float GetWeight() const { return Weight; }

private:
    FNodeDebugData(std::shared_ptr<TArray<FLine>> InLines, int32 InIndent, float InWeight)
        : Lines(std::move(InLines)), Indent(InIndent), Weight(InWeight)
    {
    }

    std::shared_ptr<TArray<FLine>> Lines;
    TArray<std::unique_ptr<FNodeDebugData>> Branches;
    int32 Indent = 0;
    float Weight = 1.f;
};

/** A link from one node's pose input to another node; unlinked, it gives the reference pose. */
struct FPoseLinkBase
{
    FAnimNode_Base* LinkedNode = nullptr;
    int32 LinkID = INDEX_NONE;

    void SetLinkNode(FAnimNode_Base* NewLinkNode) { LinkedNode = NewLinkNode; }
    FAnimNode_Base* GetLinkNode() const { return LinkedNode; }
    void Initialize(const FAnimationInitializeContext& Context);
    void CacheBones(const FAnimationCacheBonesContext& Context);
    void Update(const FAnimationUpdateContext& Context);
    void GatherDebugData(FNodeDebugData& DebugData);
    bool operator==(const FPoseLinkBase&) const = default;
};

struct FPoseLink : FPoseLinkBase
{
    USTRUCT_BODY(FPoseLink)

    /** The linked node's pose, or the reference pose when unlinked. */
    void Evaluate(FPoseContext& Output);
    bool operator==(const FPoseLink&) const = default;
};

/** A node of an animation graph. The graph initialises it once, caches bones when the skeleton changes, and
 *  updates then evaluates it on every pose update. */
struct FAnimNode_Base
{
    USTRUCT_BODY(FAnimNode_Base)

    FAnimNode_Base() = default;
    FAnimNode_Base(const FAnimNode_Base&) = default;
    FAnimNode_Base& operator=(const FAnimNode_Base&) = default;
    virtual ~FAnimNode_Base() = default;

    virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) { (void)Context; }
    virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) { (void)Context; }
    virtual void Update_AnyThread(const FAnimationUpdateContext& Context) { (void)Context; }
    /** Fills Output; the base gives the reference pose. */
    virtual void Evaluate_AnyThread(FPoseContext& Output) { Output.ResetToRefPose(); }
    virtual void GatherDebugData(FNodeDebugData& DebugData) { (void)DebugData; }

    /** The handler of the values bound to this node's pins (an empty one when none was given). */
    const FExposedValueHandler& GetEvaluateGraphExposedInputs() const
    {
        return ExposedValueHandler ? *ExposedValueHandler : FExposedValueHandler::GetEmpty();
    }
    /** Given by the graph's owner; it must outlive the node's updates. */
    void SetExposedValueHandler(const FExposedValueHandler* Handler) { ExposedValueHandler = Handler; }

private:
    const FExposedValueHandler* ExposedValueHandler = nullptr;
};
