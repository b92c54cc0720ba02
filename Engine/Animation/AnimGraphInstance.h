// UAnimGraphInstance: an animation instance whose pose comes from a graph of nodes behind a root link.
#pragma once

#include "Animation/AnimInstance.h"

#include <memory>

/**
 * The graph initialises once (at its first update), caches bones whenever the mesh's skeleton changes, and
 * updates then evaluates its root on every pose update. A montage that plays (Montage_Play) replaces the
 * graph's pose while it lasts.
 */
class UAnimGraphInstance : public UAnimInstance
{
    UCLASS_BODY(UAnimGraphInstance, UAnimInstance)

    /** The node whose pose the instance shows; unlinked gives the reference pose. */
    FPoseLink Root;

    /** A node owned by the instance (its address is stable), for graphs built in code. */
    template <typename T>
    T& AddNode()
    {
        Nodes.Add(std::make_unique<T>());
        return static_cast<T&>(*Nodes.Last());
    }

    FAnimInstanceProxy* CreateAnimInstanceProxy() override;

private:
    TArray<std::unique_ptr<FAnimNode_Base>> Nodes;
};

/** Runs a graph instance's root link. */
class FAnimGraphInstanceProxy : public FAnimInstanceProxy
{
public:
    USTRUCT_BODY(FAnimGraphInstanceProxy)

    FAnimGraphInstanceProxy() = default;
    explicit FAnimGraphInstanceProxy(UAnimInstance* InAnimInstance) : FAnimInstanceProxy(InAnimInstance) {}

    void Update(float DeltaSeconds) override;
    bool Evaluate(FPoseContext& Output) override;
    /** Debug lines of the graph, from its root. */
    void GatherDebugData(FNodeDebugData& DebugData);

private:
    FPoseLink* GetRoot() const;
    /** Initialises once and caches bones when the skeleton changed, before an update or evaluation. */
    void PrepareGraph();

    bool bInitialized = false;
    uint64 CachedSkeletonKey = 0;
};
