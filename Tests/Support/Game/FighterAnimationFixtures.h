// Shared fixtures of the fighter animation tests: animation slots, a small mirrored rig, posed sequences and
// a CPU-held fighter whose inputs tests can write.
#pragma once

#include "Animation/AnimMontage.h"
#include "Animation/AnimSequence.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/Skeleton.h"
#include "KelvaranMaster/KVRPawn.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"
#include "Support/Game/GameTestWorld.h"

#include <initializer_list>

class UKVRFighterInputs;
class UWorld;

/** An animation asset that is neither a sequence nor a blend space: nothing a fighter can play. */
class UKVRTestPoseAsset : public UAnimationAsset
{
    UCLASS_BODY(UKVRTestPoseAsset, UAnimationAsset)
};

/** Gives every animation slot of Fighter a sequence of its own, Length seconds long. */
void FillSlots(AKVRPawn& Fighter, float Length = 0.5f);

/** The slot of that name on Fighter (null for an empty slot or an unknown name). */
UAnimationAsset* Slot(const AKVRPawn& Fighter, const char* Name);

/** Possesses Fighter with a CPU controller in the CPU action, so the fighter reads that controller's inputs;
 *  the controller does not tick, so its brain leaves the inputs to the test. */
UKVRFighterInputs* GiveCPUInputs(UWorld& World, AKVRPawn& Fighter);

/** Two test fighters, spawned apart, with every animation slot filled. */
class FAnimatedFightersTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        FillSlots(*First);
        FillSlots(*Second);
    }
};

/** One bone's local transform in a posed sequence. */
struct FBonePose
{
    const char* Bone;
    FTransform Local;
};

/**
 * A small symmetric character: root, spine, and an arm and a hand on each side (the left side at +X, the
 * right at -X, every reference rotation the identity), a socket on each hand at mirrored points, and a
 * mirror table that mirrors root and spine in place and exchanges the two sides, all across X.
 */
struct FTestRig
{
    static FTestRig Make();

    /** A sequence of Length seconds that holds one pose: the listed bones constant, the others at their
     *  reference pose. */
    UAnimSequence* MakePose(std::initializer_list<FBonePose> Bones, float Length = 1.f) const;
    /** A montage asset (not a dynamic one) that plays Sequence once on the "Default" slot. */
    static UAnimMontage* MakeMontageAsset(UAnimSequence* Sequence);
    /** The name of a bone's counterpart on the other side (the bone itself on the mid plane). */
    static FName CounterpartOf(FName Bone);
    /** A pose with every side and the spine turned and moved differently, so nothing in it is symmetric. */
    UAnimSequence* MakeLopsidedPose(float Length = 1.f) const;

    USkeleton* Skeleton = nullptr;
    USkeletalMesh* Mesh = nullptr;
    UQTVMirrorAnimationMirrorTable* MirrorTable = nullptr;
};
