// UAnimInstance: what a skeletal mesh runs to animate: playback, montages, notifies, root motion, snapshots.
#pragma once

#include "Animation/AnimAssetPlayer.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimTypes.h"
#include "Animation/PoseSnapshot.h"

class AActor;
class UAnimMontage;
class USkeletalMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnMontageBlendingOutStarted, UAnimMontage*, Montage, bool,
                                             bInterrupted);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnMontageEnded, UAnimMontage*, Montage, bool, bInterrupted);

/** A montage event waiting to be broadcast by the mesh. */
struct FQueuedMontageEvent
{
    enum class EType : uint8
    {
        BlendingOut,
        Ended,
    };
    EType Type = EType::BlendingOut;
    TWeakObjectPtr<UAnimMontage> Montage;
    bool bInterrupted = false;
};

/**
 * Its outer is the mesh that runs it. The mesh's tick advances it (UpdateAnimation), evaluates its pose
 * through its proxy, then dispatches what the advance reached. Montage events are queued while it advances or
 * stops and broadcast by the mesh: OnMontageBlendingOut once per montage play (naturally at its blend-out
 * position, or interrupted when stopped or replaced before that), OnMontageEnded once (naturally at its end,
 * or when stopped or replaced; interrupted unless it had already begun blending out naturally).
 */
class UAnimInstance : public UObject
{
    UCLASS_BODY(UAnimInstance, UObject)

    UAnimInstance();
    ~UAnimInstance() override;

    FOnMontageBlendingOutStarted OnMontageBlendingOut;
    FOnMontageEnded OnMontageEnded;
    /** Which assets give root motion (see ERootMotionMode). */
    ERootMotionMode RootMotionMode = ERootMotionMode::RootMotionFromMontagesOnly;

    /** Makes the proxy if needed and initialises the instance for its mesh; calls NativeInitializeAnimation.
     */
    virtual void InitializeAnimation();
    /** For subclasses: after InitializeAnimation. */
    virtual void NativeInitializeAnimation() {}
    /** For subclasses: at the start of every update, before the advance. */
    virtual void NativeUpdateAnimation(float DeltaSeconds) { (void)DeltaSeconds; }
    /** One update: the proxy takes the delta, then what plays advances (nothing for a zero delta). */
    void UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion);

    USkeletalMeshComponent* GetSkelMeshComponent() const;
    USkeletalMeshComponent* GetOwningComponent() const { return GetSkelMeshComponent(); }
    AActor* GetOwningActor() const;
    UWorld* GetWorld() const override;

    // Montages.
    /** Plays Montage from InTimeToStartMontageAt, replacing what plays. Returns its length (or the time a
     * pass takes, for Duration), 0 when nothing starts. */
    float Montage_Play(UAnimMontage* MontageToPlay, float InPlayRate = 1.f,
                       EMontagePlayReturnType ReturnValueType = EMontagePlayReturnType::MontageLength,
                       float InTimeToStartMontageAt = 0.f, bool bStopAllMontages = true);
    /** Stops Montage (any montage when null) if it plays; its pose holds. */
    void Montage_Stop(float InBlendOutTime, const UAnimMontage* Montage = nullptr);
    void StopAllMontages(float BlendOut) { Montage_Stop(BlendOut, nullptr); }
    /** True while Montage (any when null) plays and has not ended. */
    bool Montage_IsPlaying(const UAnimMontage* Montage) const;
    float Montage_GetPosition(const UAnimMontage* Montage) const;
    /** The montage that plays and has not ended, or null. */
    UAnimMontage* GetCurrentActiveMontage() const;

    // Root motion.
    void SetRootMotionMode(ERootMotionMode Value) { RootMotionMode = Value; }
    ERootMotionMode GetRootMotionMode() const { return RootMotionMode; }
    /** True while what plays gives root motion under the current mode. */
    bool IsPlayingRootMotion() const;
    /** Whether the root motion of Asset is extracted (and its root kept at the reference translation). */
    bool ShouldExtractRootMotion(const UAnimationAsset* Asset) const;
    /** The root motion summed since the last call, which clears it. */
    FRootMotionMovementParams ConsumeRootMotion();
    FRootMotionMovementParams ConsumeExtractedRootMotion(float MinimumWeight = 0.f);

    // Snapshots.
    /** Saves the mesh's current local pose, in skeleton order, under SnapshotName (replacing). */
    void SavePoseSnapshot(FName SnapshotName);
    /** The snapshot of that name, or null. */
    const FPoseSnapshot* GetPoseSnapshot(FName SnapshotName) const;

    // Proxy.
    /** Makes this instance's proxy; subclasses return their own proxy type. */
    virtual FAnimInstanceProxy* CreateAnimInstanceProxy();
    virtual void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy);
    /** The proxy, made on first use. */
    FAnimInstanceProxy& GetProxyOnGameThread();
    template <typename T>
    T& GetProxyOnGameThread()
    {
        return static_cast<T&>(GetProxyOnGameThread());
    }
    FAnimInstanceProxy& GetProxyOnAnyThread() { return GetProxyOnGameThread(); }
    template <typename T>
    T& GetProxyOnAnyThread()
    {
        return static_cast<T&>(GetProxyOnGameThread());
    }

    // What the mesh reads and drains.
    const FAnimAssetPlayer& GetPlayer() const { return Player; }
    /** The current play's id (0 when nothing plays). */
    uint32 GetPlayId() const { return Player.GetPlayId(); }
    /** The windows the current play is in. */
    const TArray<FAnimNotifyEventReference>& GetActiveNotifyStates() const { return ActiveNotifyStates; }
    /** The points reached since the last dispatch. */
    TArray<FAnimNotifyEventReference>& GetFiredNotifies() { return FiredNotifies; }
    /** Events of stops and replacements, for the next dispatch. */
    TArray<FQueuedMontageEvent>& GetQueuedInterruptionEvents() { return InterruptionEvents; }
    /** Events of advances, for the dispatch that follows them. */
    TArray<FQueuedMontageEvent>& GetQueuedMontageEvents() { return MontageEvents; }
    /** Broadcasts one queued event. */
    void BroadcastMontageEvent(const FQueuedMontageEvent& Event);
    /** Ends the current play as a replacement of the instance does (events queued). */
    void StopForReplacement();
    /** Releases the dynamic montages this instance let go of before the last dispatch began. */
    void ReleaseDynamicMontages(bool bAll);
    /** Marks the montages let go of so far as delivered (the dispatch of their events has begun). */
    void MarkReleasesReady();

    void BeginDestroy() override;

protected:
    /**
     * Ends the current play: a montage that had not begun blending out queues an interrupted blend-out, and a
     * montage that had not ended queues its end. Its windows end at the next dispatch.
     */
    void EndCurrentPlay();
    /** Starts Asset as a new play, ending the current one first. */
    void StartPlay(UAnimationAsset* Asset, bool bLooping, float PlayRate, float StartPosition);
    /** Lets go of the current asset (a dynamic montage is released after its events). */
    void ReleaseCurrentAsset();
    /** Moves what plays to Position (see FAnimAssetPlayer::SetPosition). */
    void MovePlayer(float Position, bool bFireNotifies);
    /** Advances what plays and queues what the advance produced. */
    void AdvancePlayer(float DeltaSeconds);
    /** The bones of the mesh (empty without one). */
    const FBoneContainer& GetRequiredBones() const;
    static uint32 NextPlayId();

    FAnimAssetPlayer Player;

private:
    void QueueMontageEvent(TArray<FQueuedMontageEvent>& Queue, FQueuedMontageEvent::EType Type,
                           UAnimMontage* Montage, bool bInterrupted);

    FAnimInstanceProxy* AnimInstanceProxy = nullptr;
    TArray<FAnimNotifyEventReference> FiredNotifies;
    TArray<FAnimNotifyEventReference> ActiveNotifyStates;
    TArray<FQueuedMontageEvent> InterruptionEvents;
    TArray<FQueuedMontageEvent> MontageEvents;
    FRootMotionMovementParams ExtractedRootMotion;
    TArray<FPoseSnapshot> PoseSnapshots;
    struct FMontageRelease
    {
        TWeakObjectPtr<UAnimMontage> Montage;
        bool bReady = false;
    };
    TArray<FMontageRelease> MontagesToRelease;
};
