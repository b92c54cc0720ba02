// UAnimInstance: updates, montage plays and their events, root motion, snapshots and the proxy.
#include "Animation/AnimInstance.h"

#include "Animation/AnimMontage.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Engine/GameFramework/Actor.h"

// Drives one asset player for a skeletal mesh and turns its progress into notifies, montage events
// and root motion. Each update lets native code run, advances the player, then updates the proxy.
// Starting an asset ends the previous play first, which queues its interruption events and drops
// its pending notifies. Events and notifies are only queued during this; broadcasting is a
// separate step. Montages are counted by holder, and dynamic ones wait in a release list until
// they are marked ready or the instance is destroyed. Named pose snapshots are kept beside all
// this and copy the mesh's current bones.
IMPLEMENT_STRUCT(FPoseSnapshot, "/Script/Engine")
{
    REFLECT_PROPERTY(LocalTransforms);
    REFLECT_PROPERTY(BoneNames);
    REFLECT_PROPERTY(SkeletalMeshName);
    REFLECT_PROPERTY(SnapshotName);
    REFLECT_PROPERTY(bIsValid);
}

IMPLEMENT_CLASS(UAnimInstance, "/Script/Engine")
{
    REFLECT_PROPERTY(OnMontageBlendingOut, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(OnMontageEnded, CPF_BlueprintAssignable);
    REFLECT_PROPERTY(RootMotionMode);
    REFLECT_FUNCTION(Montage_Play, FUNC_BlueprintCallable, "MontageToPlay", "InPlayRate", "ReturnValueType",
                     "InTimeToStartMontageAt", "bStopAllMontages");
    REFLECT_FUNCTION(Montage_Stop, FUNC_BlueprintCallable, "InBlendOutTime", "Montage");
    REFLECT_FUNCTION(Montage_IsPlaying, FUNC_BlueprintCallable | FUNC_BlueprintPure, "Montage");
    REFLECT_FUNCTION(GetCurrentActiveMontage, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetRootMotionMode, FUNC_BlueprintCallable, "Value");
    REFLECT_FUNCTION(IsPlayingRootMotion, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SavePoseSnapshot, FUNC_BlueprintCallable, "SnapshotName");
    REFLECT_FUNCTION(GetSkelMeshComponent, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetOwningActor, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

namespace
{
// One shared empty container, so that GetRequiredBones can return a reference even without a mesh.
const FBoneContainer& NoBones()
{
    static const FBoneContainer Empty;
    return Empty;
}
} // namespace

UAnimInstance::UAnimInstance() = default;

UAnimInstance::~UAnimInstance()
{
    if (AnimInstanceProxy)
    {
        DestroyAnimInstanceProxy(AnimInstanceProxy);
        AnimInstanceProxy = nullptr;
    }
}

uint32 UAnimInstance::NextPlayId()
{
    // Plays are told apart across instances too, so a replaced instance's windows never match the new one's.
    static uint32 LastPlayId = 0;
    // Wraps from the largest value to 1 and skips 0, because the player reads a PlayId of 0 as no
    // live play.
    LastPlayId = LastPlayId == ~0u ? 1u : LastPlayId + 1u;
    return LastPlayId;
}

// The instance finds its mesh through its outer. With an outer of another class this is null, and
// the owner, world and bone lookups built on it use their fallbacks.
USkeletalMeshComponent* UAnimInstance::GetSkelMeshComponent() const
{
    return Cast<USkeletalMeshComponent>(GetOuter());
}

AActor* UAnimInstance::GetOwningActor() const
{
    const USkeletalMeshComponent* Mesh = GetSkelMeshComponent();
    return Mesh ? Mesh->GetOwner() : nullptr;
}

UWorld* UAnimInstance::GetWorld() const
{
    const USkeletalMeshComponent* Mesh = GetSkelMeshComponent();
    return Mesh ? Mesh->GetWorld() : Super::GetWorld();
}

const FBoneContainer& UAnimInstance::GetRequiredBones() const
{
    const USkeletalMeshComponent* Mesh = GetSkelMeshComponent();
    return Mesh ? Mesh->GetBoneContainer() : NoBones();
}

FAnimInstanceProxy* UAnimInstance::CreateAnimInstanceProxy()
{
    return new FAnimInstanceProxy(this);
}

void UAnimInstance::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy)
{
    delete InProxy;
}

FAnimInstanceProxy& UAnimInstance::GetProxyOnGameThread()
{
    // Created at first use, because the factory can be overridden, as UAnimGraphInstance does, and
    // a call from this class's constructor would not reach the override.
    if (!AnimInstanceProxy)
    {
        AnimInstanceProxy = CreateAnimInstanceProxy();
        check(AnimInstanceProxy != nullptr);
        AnimInstanceProxy->Initialize(this);
    }
    return *AnimInstanceProxy;
}

void UAnimInstance::InitializeAnimation()
{
    GetProxyOnGameThread();
    NativeInitializeAnimation();
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion)
{
    (void)bNeedsValidRootMotion;
    FAnimInstanceProxy& Proxy = GetProxyOnGameThread();
    Proxy.PreUpdate(this, DeltaSeconds);
    // Runs before the player advances, so an animation started in here already moves by this
    // update's time.
    NativeUpdateAnimation(DeltaSeconds);
    // A zero step leaves the player alone, but the proxy below is still updated.
    if (DeltaSeconds != 0.f)
    {
        AdvancePlayer(DeltaSeconds);
    }
    Proxy.Update(DeltaSeconds);
}

void UAnimInstance::AdvancePlayer(float DeltaSeconds)
{
    UAnimationAsset* Asset = Player.GetAsset();
    FAnimAdvanceResult Result;
    Player.Advance(DeltaSeconds, ShouldExtractRootMotion(Asset), GetRequiredBones(), FiredNotifies,
                   ActiveNotifyStates, Result);
    // In IgnoreRootMotion the motion is still extracted, since ShouldExtractRootMotion answers
    // true for that mode, but it is dropped here and never reaches ConsumeRootMotion.
    if (Result.bHasRootMotion && RootMotionMode != ERootMotionMode::IgnoreRootMotion)
    {
        ExtractedRootMotion.Accumulate(Result.RootMotion);
    }
    UAnimMontage* Montage = Player.GetMontage();
    if (!Montage)
    {
        return;
    }
    // Queued before the end event, so a step long enough to cover both positions still reports
    // blending out first.
    if (Result.bBlendOutStarted)
    {
        QueueMontageEvent(MontageEvents, FQueuedMontageEvent::EType::BlendingOut, Montage, false);
    }
    // HasEnded limits a play to one end event, whether the montage runs out here or is cut off in
    // EndCurrentPlay.
    if (Result.bReachedEnd && !Player.HasEnded())
    {
        Player.MarkEnded();
        QueueMontageEvent(MontageEvents, FQueuedMontageEvent::EType::Ended, Montage, false);
    }
}

void UAnimInstance::MovePlayer(float Position, bool bFireNotifies)
{
    Player.SetPosition(Position, bFireNotifies, FiredNotifies, ActiveNotifyStates);
}

void UAnimInstance::QueueMontageEvent(TArray<FQueuedMontageEvent>& Queue, FQueuedMontageEvent::EType Type,
                                      UAnimMontage* Montage, bool bInterrupted)
{
    FQueuedMontageEvent Event;
    Event.Type = Type;
    Event.Montage = Montage;
    Event.bInterrupted = bInterrupted;
    Queue.Add(Event);
}

void UAnimInstance::BroadcastMontageEvent(const FQueuedMontageEvent& Event)
{
    UAnimMontage* Montage = Event.Montage.Get();
    if (!Montage)
    {
        return;
    }
    if (Event.Type == FQueuedMontageEvent::EType::BlendingOut)
    {
        OnMontageBlendingOut.Broadcast(Montage, Event.bInterrupted);
    }
    else
    {
        OnMontageEnded.Broadcast(Montage, Event.bInterrupted);
    }
}

// Cut off before its blend-out, a montage queues BlendingOut and Ended, both marked interrupted.
// Cut off during its blend-out, it queues only Ended, not marked interrupted. One that has already
// ended gets no second Ended. These go to InterruptionEvents, apart from the events of a normal
// advance.
void UAnimInstance::EndCurrentPlay()
{
    if (!Player.IsLive())
    {
        return;
    }
    if (UAnimMontage* Montage = Player.GetMontage())
    {
        const bool bWasBlendingOut = Player.IsBlendingOut();
        if (!bWasBlendingOut)
        {
            QueueMontageEvent(InterruptionEvents, FQueuedMontageEvent::EType::BlendingOut, Montage, true);
        }
        if (!Player.HasEnded())
        {
            Player.MarkEnded();
            QueueMontageEvent(InterruptionEvents, FQueuedMontageEvent::EType::Ended, Montage,
                              !bWasBlendingOut);
        }
    }
    // Clears the play's id but keeps the asset, so a second call finds nothing live and returns at
    // once.
    Player.EndPlay();
    // The windows of the play end at the next dispatch; points it reached but did not dispatch are dropped.
    ActiveNotifyStates.Reset();
    FiredNotifies.Reset();
}

void UAnimInstance::ReleaseCurrentAsset()
{
    // Read before Clear, which makes the player forget the asset.
    UAnimMontage* Montage = Player.GetMontage();
    Player.Clear();
    if (!Montage)
    {
        return;
    }
    // Pairs with the AddHolder in StartPlay; the two must stay balanced.
    Montage->RemoveHolder();
    if (Montage->IsDynamicMontage())
    {
        // Not ready yet: an ordinary ReleaseDynamicMontages pass skips the entry until
        // MarkReleasesReady has run.
        MontagesToRelease.Add(FMontageRelease{Montage, false});
    }
}

// The order matters: the old play ends while its asset is still known, the new montage is counted,
// and only then is the old asset let go. A null asset gets play id 0 and so is never live.
void UAnimInstance::StartPlay(UAnimationAsset* Asset, bool bLooping, float PlayRate, float StartPosition)
{
    EndCurrentPlay();
    // Saved across the release and the new start, so a paused player stays paused and a blend
    // space keeps its input.
    const bool bKeepPlaying = Player.bPlaying;
    const FVector BlendInput = Player.BlendSpaceInput;
    if (UAnimMontage* Montage = Cast<UAnimMontage>(Asset))
    {
        // Counted before the old asset is let go, so a restart of the same dynamic montage keeps it.
        Montage->AddHolder();
    }
    ReleaseCurrentAsset();
    Player.BlendSpaceInput = BlendInput;
    Player.Start(Asset, bLooping, PlayRate, StartPosition, Asset ? NextPlayId() : 0);
    Player.bPlaying = bKeepPlaying;
}

void UAnimInstance::StopForReplacement()
{
    EndCurrentPlay();
    ReleaseCurrentAsset();
}

void UAnimInstance::MarkReleasesReady()
{
    for (FMontageRelease& Release : MontagesToRelease)
    {
        Release.bReady = true;
    }
}

void UAnimInstance::ReleaseDynamicMontages(bool bAll)
{
    for (int32 Index = 0; Index < MontagesToRelease.Num();)
    {
        // Taken as a copy, because RemoveAt destroys the entry before its montage is released. The
        // index moves on only past kept entries, since removal shifts the next one into the same
        // slot.
        const FMontageRelease Release = MontagesToRelease[Index];
        if (!bAll && !Release.bReady)
        {
            ++Index;
            continue;
        }
        MontagesToRelease.RemoveAt(Index);
        UAnimMontage::ReleaseDynamicMontage(Release.Montage.Get());
    }
}

void UAnimInstance::BeginDestroy()
{
    // Comes first so that a dynamic montage still playing joins the release list, which the next
    // call empties without waiting for readiness.
    StopForReplacement();
    ReleaseDynamicMontages(true);
    Super::BeginDestroy();
}

float UAnimInstance::Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate,
                                  EMontagePlayReturnType ReturnValueType, float InTimeToStartMontageAt,
                                  bool bStopAllMontages)
{
    (void)bStopAllMontages;
    // A refused play returns 0 and leaves the current one running.
    if (!IsValid(MontageToPlay) || !IsValid(this) || InPlayRate == 0.f)
    {
        return 0.f;
    }
    StartPlay(MontageToPlay, false, InPlayRate, InTimeToStartMontageAt);
    // StartPlay restores the earlier paused state, so a montage played after Montage_Stop would
    // stand still without this.
    Player.bPlaying = true;
    const float Length = MontageToPlay->GetPlayLength();
    const float Rate = FMath::Abs(InPlayRate * MontageToPlay->RateScale);
    // A 3 second montage at play rate 2 with a RateScale of 0.75 runs at 1.5 and gives 2 seconds.
    // A zero RateScale gives the plain length instead of dividing by zero. The start position is
    // not subtracted.
    return ReturnValueType == EMontagePlayReturnType::Duration && Rate > 0.f ? Length / Rate : Length;
}

void UAnimInstance::Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage)
{
    (void)InBlendOutTime;
    const UAnimMontage* Current = Player.GetMontage();
    // A null Montage means whichever one is current; naming a different montage changes nothing.
    if (!Current || (Montage && Montage != Current))
    {
        return;
    }
    EndCurrentPlay();
    Player.bPlaying = false;
}

// A paused montage still counts as playing, because only a live play that has not ended is asked
// for.
bool UAnimInstance::Montage_IsPlaying(const UAnimMontage* Montage) const
{
    const UAnimMontage* Active = GetCurrentActiveMontage();
    return Active && (!Montage || Montage == Active);
}

// Does not ask whether the play is live: after Montage_Stop the asset stays in the player, so its
// position is still returned while GetCurrentActiveMontage gives null.
float UAnimInstance::Montage_GetPosition(const UAnimMontage* Montage) const
{
    const UAnimMontage* Current = Player.GetMontage();
    return Current && (!Montage || Montage == Current) ? Player.GetPosition() : 0.f;
}

UAnimMontage* UAnimInstance::GetCurrentActiveMontage() const
{
    UAnimMontage* Montage = Player.GetMontage();
    return Montage && Player.IsLive() && !Player.HasEnded() ? Montage : nullptr;
}

bool UAnimInstance::ShouldExtractRootMotion(const UAnimationAsset* Asset) const
{
    // Blend spaces are not sequences, so they give no root motion in any mode.
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Asset);
    if (!Sequence || !Sequence->HasRootMotion())
    {
        return false;
    }
    switch (RootMotionMode)
    {
    case ERootMotionMode::IgnoreRootMotion:
    case ERootMotionMode::RootMotionFromEverything:
        return true;
    case ERootMotionMode::RootMotionFromMontagesOnly:
        return Cast<UAnimMontage>(Asset) != nullptr;
    case ERootMotionMode::NoRootMotionExtraction:
        break;
    }
    return false;
}

bool UAnimInstance::IsPlayingRootMotion() const
{
    // IgnoreRootMotion is ruled out by name, because ShouldExtractRootMotion alone would accept
    // it.
    return RootMotionMode != ERootMotionMode::IgnoreRootMotion && Player.IsLive() && Player.bPlaying &&
           !Player.IsFinished() && ShouldExtractRootMotion(Player.GetAsset());
}

// Hands over what has gathered since the last call and clears it, so the same motion is not
// applied twice.
FRootMotionMovementParams UAnimInstance::ConsumeRootMotion()
{
    const FRootMotionMovementParams Result = ExtractedRootMotion;
    ExtractedRootMotion.Clear();
    return Result;
}

FRootMotionMovementParams UAnimInstance::ConsumeExtractedRootMotion(float MinimumWeight)
{
    (void)MinimumWeight;
    return ConsumeRootMotion();
}

// Keeps one snapshot per name: saving under a known name overwrites the entry in place.
void UAnimInstance::SavePoseSnapshot(FName SnapshotName)
{
    FPoseSnapshot* Snapshot = nullptr;
    for (FPoseSnapshot& Existing : PoseSnapshots)
    {
        if (Existing.SnapshotName == SnapshotName)
        {
            Snapshot = &Existing;
            break;
        }
    }
    if (!Snapshot)
    {
        Snapshot = &PoseSnapshots.Emplace_GetRef();
        Snapshot->SnapshotName = SnapshotName;
    }
    const USkeletalMeshComponent* Mesh = GetSkelMeshComponent();
    Snapshot->bIsValid = Mesh != nullptr;
    // The entry stays in the list, emptied and marked invalid, so users of GetPoseSnapshot have to
    // check bIsValid as well as null.
    if (!Mesh)
    {
        Snapshot->LocalTransforms.Reset();
        Snapshot->BoneNames.Reset();
        return;
    }
    // Assignment reuses the snapshot's storage, so saving every animation change allocates nothing.
    Snapshot->LocalTransforms = Mesh->GetBoneSpaceTransforms();
    const FReferenceSkeleton& Reference = Mesh->GetBoneContainer().GetReferenceSkeleton();
    Snapshot->BoneNames.SetNum(Reference.GetNum());
    for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
    {
        Snapshot->BoneNames[Bone] = Reference.GetBoneName(Bone);
    }
    Snapshot->SkeletalMeshName = Mesh->SkeletalMesh ? Mesh->SkeletalMesh->GetFName() : NAME_None;
}

// The pointer leads into the PoseSnapshots array, so it should not be held across a
// SavePoseSnapshot with a new name, which can move the entries.
const FPoseSnapshot* UAnimInstance::GetPoseSnapshot(FName SnapshotName) const
{
    for (const FPoseSnapshot& Snapshot : PoseSnapshots)
    {
        if (Snapshot.SnapshotName == SnapshotName)
        {
            return &Snapshot;
        }
    }
    return nullptr;
}
