// Notify, listener and actor types shared by the animation tests, and a world fixture with a tiny skeleton.
#pragma once

#include "Animation/AnimInstance.h"
#include "Animation/AnimMontage.h"
#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimSequence.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Animation/Skeleton.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/World/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/** The fixed step of every gameplay-style test. */
inline constexpr float TestStep = 0.016666668f;

/** The frame whose advance (from rest, at rate 1) sweeps Time: frame k covers [(k − 1) step, k step). Times
 *  used with it lie well inside a frame, so float accumulation cannot move them across a boundary. */
int32 FrameCovering(float Time);
/** The first frame whose advance reaches position Time (position after frame k is k steps). */
int32 FrameReaching(float Time);

/** "Frame:Event:Name" lines in the order the test objects saw them. */
std::vector<std::string>& AnimLog();
/** The frame the fixture is running (0 before the first step). */
int32& AnimLogFrame();
void LogAnimEvent(const std::string& Event, const std::string& Name);

/** A point notify that logs "Notify" and runs an optional hook. */
class UTestPointNotify : public UAnimNotify
{
    UCLASS_BODY(UTestPointNotify, UAnimNotify)

    void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;

    std::function<void(USkeletalMeshComponent*)> OnNotify;
    UAnimSequenceBase* LastAnimation = nullptr;
};

/** A window notify that logs "Begin", "End" and (when bLogTicks) "Tick", and runs optional hooks. */
class UTestStateNotify : public UAnimNotifyState
{
    UCLASS_BODY(UTestStateNotify, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override;
    void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                    float FrameDeltaTime) override;
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;

    bool bLogTicks = false;
    std::function<void(USkeletalMeshComponent*)> OnBegin;
    std::function<void(USkeletalMeshComponent*)> OnEnd;
    UAnimSequenceBase* LastAnimation = nullptr;
    float LastTotalDuration = -1.f;
    std::vector<float> TickDeltas;
};

/** Logs the montage events of the instances it is bound to: "BlendOut:<montage>:<interrupted>". */
class UTestMontageListener : public UObject
{
    UCLASS_BODY(UTestMontageListener, UObject)

    void OnBlendingOut(UAnimMontage* Montage, bool bInterrupted);
    void OnEnded(UAnimMontage* Montage, bool bInterrupted);
    void Listen(UAnimInstance* Instance);

    std::function<void(UAnimMontage*, bool)> OnBlendingOutHook;
};

/** An actor whose root is a skeletal mesh. */
class AAnimTestActor : public AActor
{
    UCLASS_BODY(AAnimTestActor, AActor)

    explicit AAnimTestActor(const FObjectInitializer& Initializer);
    USkeletalMeshComponent* Mesh = nullptr;
};

/**
 * A world on the simulated clock with a three-bone skeleton (root, spine, arm), a mesh asset with a socket on
 * the arm, and helpers to build sequences and notifies.
 */
class FAnimationFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Advances the platform clock and ticks one fixed step per frame, counting frames in the log. */
    void Step(int32 Frames = 1);
    /** A sequence of the fixture's skeleton; Keys keys per track and no tracks. */
    UAnimSequence* MakeSequence(const char* Name, float Length, int32 Keys = 31);
    UTestStateNotify* AddState(UAnimSequenceBase* Asset, const char* Name, float Begin, float Duration);
    UTestPointNotify* AddPoint(UAnimSequenceBase* Asset, const char* Name, float Time);
    UAnimMontage* MakeMontage(UAnimSequence* Sequence, float BlendOutTime = 0.f, float TriggerTime = -1.f);
    /** A mesh actor at Location, registered and ready for play. */
    AAnimTestActor* SpawnMeshActor(const FVector& Location = FVector::ZeroVector);
    /** Log lines from frame First on ("Frame:Event:Name"). */
    std::vector<std::string> LogFrom(int32 First) const;

    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    /** Outer of the test's assets; destroyed with them at the end of the test. */
    UPackage* Assets = nullptr;
    USkeleton* Skeleton = nullptr;
    USkeletalMesh* MeshAsset = nullptr;
};
