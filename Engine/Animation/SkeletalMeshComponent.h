// USkeletalMeshComponent: a skeletal mesh animated by an animation instance, with bones and sockets.
#pragma once

#include "Animation/AnimInstance.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimNotifyQueue.h"
#include "Animation/AnimTypes.h"
#include "Engine/Components/PrimitiveComponent.h"

class UAnimSingleNodeInstance;
class UAnimationAsset;
class USkeletalMesh;
class USkeletalMeshSocket;

/**
 * A primitive, so that what is set on every primitive of an actor (custom primitive data that its materials
 * read, above all) reaches its meshes; it has no collision by default and no collision shape. Ticks in phase
 * 3 of TG_PrePhysics. Each tick, unless bPauseAnims: (1) TickAnimation advances the instance, (2)
 * RefreshBoneTransforms evaluates the pose through the instance's proxy and moves the components attached to
 * its sockets and bones (their overlaps updated), (3) the notifies are dispatched: events of earlier stops
 * and replacements, then window ends, then points and window begins in the order the advance reached them,
 * then a NotifyTick for every active window, (4) the montage events of the advance are broadcast. Nothing
 * happens while its tick is off. Called from outside with zero time, TickAnimation and RefreshBoneTransforms
 * only refresh the pose and the attached components.
 */
class USkeletalMeshComponent : public UPrimitiveComponent
{
    UCLASS_BODY(USkeletalMeshComponent, UPrimitiveComponent)

    USkeletalMeshComponent();
    ~USkeletalMeshComponent() override;

    USkeletalMesh* SkeletalMesh = nullptr;
    EAnimationMode AnimationMode = EAnimationMode::AnimationBlueprint;
    /** The instance class of AnimationBlueprint mode. */
    TSubclassOf<UAnimInstance> AnimClass;
    /** The instance that animates the mesh. Code may put its own here in AnimationCustomMode; the one it
     *  replaces gets the events of a replaced instance at the next update. */
    TObjectPtr<UAnimInstance> AnimScriptInstance;
    /** No advance, pose refresh or dispatch while set; active windows stay active. */
    bool bPauseAnims = false;

    // Mesh.
    void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
    USkeleton* GetSkeleton() const;

    // Instances.
    /** Single-node mode makes a plain single-node instance in place of the current one (unless one plays
     *  already); custom mode keeps AnimScriptInstance; blueprint mode makes an instance of AnimClass. */
    void SetAnimationMode(EAnimationMode InAnimationMode);
    EAnimationMode GetAnimationMode() const { return AnimationMode; }
    /** Blueprint mode with an instance of NewClass. */
    void SetAnimInstanceClass(UClass* NewClass);
    UAnimInstance* GetAnimInstance() const { return AnimScriptInstance.Get(); }
    /** The instance when it is a single-node instance (subclasses included), else null. */
    UAnimSingleNodeInstance* GetSingleNodeInstance() const;
    /** Makes the instance the mode asks for when there is none (or a wrong one). */
    void InitializeAnimScriptInstance(bool bForceReinit = true);

    // Single-node playback.
    /** Single-node mode, then SetAnimation and Play. */
    void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping);
    /** The single-node instance's new asset (not looping), from its start. */
    void SetAnimation(UAnimationAsset* NewAnimToPlay);
    /** Runs the single-node instance's asset, looping or not; a finished or stopped one starts again. */
    void Play(bool bLooping);
    /** Ends the current play (montage events and window ends follow at the next update); the pose holds. */
    void Stop();
    bool IsPlaying() const;
    /** Seconds into the single-node instance's asset. */
    float GetPosition() const;
    void SetPosition(float InPos, bool bFireNotifies = true);
    void SetPlayRate(float Rate);
    float GetPlayRate() const;

    // Update.
    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override;
    /** Advances the instance by DeltaTime (zero refreshes nothing but the proxy's delta). */
    void TickAnimation(float DeltaTime, bool bNeedsValidRootMotion);
    /** Evaluates the pose and moves the attached components. */
    void RefreshBoneTransforms(FActorComponentTickFunction* TickFunction = nullptr);
    /** Evaluation runs on the game thread, so there is never a task to wait for; returns false. */
    bool HandleExistingParallelEvaluationTask(bool bBlockOnTask, bool bPerformPostAnimEvaluation);
    int32 GetPrePhysicsTickPhase() const override;

    // Root motion.
    bool IsPlayingRootMotion() const;
    /** The instance's root motion since the last call, cleared. */
    FRootMotionMovementParams ConsumeRootMotion();

    // Bones and sockets.
    /** A socket: SocketRelative * Bone * ComponentWorld; a bone: Bone * ComponentWorld (Bone in component
     * space in the current pose); otherwise the component's transform. */
    FTransform GetSocketTransform(FName InSocketName,
                                  ERelativeTransformSpace TransformSpace = RTS_World) const override;
    /** True for sockets of the mesh (on a bone of the skeleton) and for bones. */
    bool DoesSocketExist(FName InSocketName) const override;
    USkeletalMeshSocket* GetSocketByName(FName InSocketName) const;
    int32 GetBoneIndex(FName BoneName) const;
    FName GetBoneName(int32 BoneIndex) const;
    int32 GetNumBones() const { return ComponentSpaceTransforms.Num(); }
    /** The bone's world transform (the component's for an index out of range). */
    FTransform GetBoneTransform(int32 BoneIndex) const;
    /** Current pose, component space, by bone index. */
    const TArray<FTransform>& GetComponentSpaceTransforms() const { return ComponentSpaceTransforms; }
    /** Current pose, parent space, by bone index. */
    const TArray<FTransform>& GetBoneSpaceTransforms() const { return BoneSpaceTransforms; }
    const FBoneContainer& GetBoneContainer() const { return BoneContainer; }

    void BeginPlay() override;
    void EndPlay(EEndPlayReason::Type Reason) override;

protected:
    void OnRegister() override;
    void BeginDestroy() override;

private:
    /** Notices an instance replaced by code and retires the one it replaced. */
    void SyncAnimInstance();
    void ReplaceAnimInstance(UAnimInstance* NewInstance);
    void RetireAnimInstance(UAnimInstance* OldInstance);
    void EnsureBoneContainer();
    void UpdateComponentSpaceTransforms();
    /** The bone a socket hangs on, INDEX_NONE when its bone is not in the pose. */
    int32 GetSocketBoneIndex(const USkeletalMeshSocket* Socket) const;
    /** What a socket or bone name stands for: the mesh's socket of that name (or null) and the bone. */
    struct FResolvedSocketName
    {
        FName Name;
        const USkeletalMeshSocket* Socket = nullptr;
        /** The socket's names when it was resolved: renaming it in place resolves the name again. */
        FName SocketName;
        FName SocketBoneName;
        int32 Bone = INDEX_NONE;
        /** The socket's rotation and its quaternion, while the rotation stays as it was. */
        FRotator SocketRotation;
        FQuat SocketQuat;
        bool bSocketQuatKnown = false;
    };
    /** GetSocketByName and the bone index for Name, remembered while the mesh, its sockets and the bones stay
     *  the same (every shape on a fighter's bones asks every time the fighter moves). */
    FResolvedSocketName& ResolveSocketName(FName Name) const;
    FResolvedSocketName ResolveSocketNameNow(FName Name) const;
    /** Socket->GetSocketLocalTransform(), the rotation's conversion kept in Resolved. */
    FTransform GetResolvedSocketLocalTransform(FResolvedSocketName& Resolved) const;
    /** ComponentSpaceTransforms[Bone] * the component's transform, computed once per pose and transform. */
    const FTransform& GetCachedWorldBoneTransform(int32 Bone) const;
    float GetNotifyDeltaTime(float DeltaTime) const;

    // The dispatch (SkeletalMeshComponentEvents.cpp).
    void DispatchAnimEvents(float NotifyDeltaTime, UAnimInstance* TickedInstance);
    void DeliverInterruptionEvents();
    void DeliverMontageQueue(UAnimInstance* Instance, TArray<FQueuedMontageEvent>& Queue);
    void EndInactiveNotifyStates();
    void FireReachedNotifies(UAnimInstance* TickedInstance);
    void TickActiveNotifyStates(float NotifyDeltaTime);
    void ReleaseRetiredInstances();
    bool IsStillActive(const FAnimNotifyEventReference& State) const;
    bool IsCurrentPlay(const FAnimNotifyEventReference& Reference) const;
    /** Delivers everything still owed (montage events, window ends) as the mesh goes away. */
    void FlushAnimEvents(bool bPermanent);
    void CallNotify(const FAnimNotifyEventReference& Reference);
    void CallNotifyBegin(const FAnimNotifyEventReference& Reference);
    void CallNotifyTick(const FAnimNotifyEventReference& Reference, float NotifyDeltaTime);
    void CallNotifyEnd(const FAnimNotifyEventReference& Reference);

    FBoneContainer BoneContainer;
    FPoseContext EvaluationContext;
    TArray<FTransform> BoneSpaceTransforms;
    TArray<FTransform> ComponentSpaceTransforms;
    /** Changes whenever ComponentSpaceTransforms may have. */
    uint32 PoseSerial = 0;
    /** Bones' world transforms as GetSocketTransform computed them, for the pose and component transform
     *  they were computed at: every shape on a bone asks again each time the fighter moves. */
    mutable TArray<FTransform> WorldBoneCache;
    /** The generation each bone's entry was computed in; entries of other generations are stale. */
    mutable TArray<uint32> WorldBoneCached;
    mutable uint32 WorldBoneGeneration = 0;
    mutable uint32 WorldBoneCachePoseSerial = 0;
    mutable uint32 WorldBoneCacheTransformSerial = 0;
    mutable bool bWorldBoneCacheValid = false;
    /** ResolveSocketName's entries, and what they hold for. */
    mutable TArray<FResolvedSocketName> ResolvedSocketNames;
    mutable int32 LastResolvedSocketName = -1;
    mutable const USkeletalMesh* ResolvedForMesh = nullptr;
    mutable uint32 ResolvedForMeshID = 0;
    mutable uint32 ResolvedForSocketsSerial = 0;
    mutable const USkeletalMeshSocket* const* ResolvedForSocketData = nullptr;
    mutable int32 ResolvedForNumSockets = 0;
    mutable uint64 ResolvedForSkeletonKey = 0;
    mutable int32 ResolvedForNumBones = 0;

    TWeakObjectPtr<UAnimInstance> KnownAnimInstance;
    TArray<TWeakObjectPtr<UAnimInstance>> RetiredInstances;
    /** Windows that began and have not ended, in the order they began. */
    TArray<FAnimNotifyEventReference> ActiveNotifyStates;
    TArray<FAnimNotifyEventReference> DispatchScratch;
    TArray<FQueuedMontageEvent> MontageEventScratch;
    bool bDispatchingAnimEvents = false;
    /** Set while and after the mesh delivers what it owes on its way out: nothing plays or dispatches. */
    bool bAnimShutDown = false;
};
