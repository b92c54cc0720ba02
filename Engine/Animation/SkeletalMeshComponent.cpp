// USkeletalMeshComponent: instances and modes, single-node playback, the tick, the pose, bones and sockets.
#include "Animation/SkeletalMeshComponent.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimSingleNodeInstance.h"
#include "Animation/AnimationAsset.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/Skeleton.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Kismet/GameplayStatics.h"

#include <cstring>

// Runs an animation instance and turns its output into bone and socket transforms. A tick advances
// the instance, evaluates its proxy into a parent-space pose, accumulates that into component
// space, moves what is attached and then dispatches events. TickAnimation and
// RefreshBoneTransforms both begin by noticing a swapped instance or skeleton, so either can be
// called alone. World bone transforms are cached against a pose serial and a component transform
// serial, and resolved socket names against the state of the mesh and skeleton. While
// bAnimShutDown is set, no new instance is made and ticks do nothing.
IMPLEMENT_CLASS(USkeletalMeshComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(SkeletalMesh);
    REFLECT_PROPERTY(AnimationMode);
    REFLECT_PROPERTY(AnimClass);
    REFLECT_PROPERTY(bPauseAnims);
    REFLECT_FUNCTION(SetSkeletalMesh, FUNC_BlueprintCallable, "NewMesh", "bReinitPose");
    REFLECT_FUNCTION(SetAnimationMode, FUNC_BlueprintCallable, "InAnimationMode");
    REFLECT_FUNCTION(GetAnimationMode, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetAnimInstanceClass, FUNC_BlueprintCallable, "NewClass");
    REFLECT_FUNCTION(GetAnimInstance, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetSingleNodeInstance, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(PlayAnimation, FUNC_BlueprintCallable, "NewAnimToPlay", "bLooping");
    REFLECT_FUNCTION(SetAnimation, FUNC_BlueprintCallable, "NewAnimToPlay");
    REFLECT_FUNCTION(Play, FUNC_BlueprintCallable, "bLooping");
    REFLECT_FUNCTION(Stop, FUNC_BlueprintCallable);
    REFLECT_FUNCTION(IsPlaying, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetPosition, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(SetPosition, FUNC_BlueprintCallable, "InPos", "bFireNotifies");
    REFLECT_FUNCTION(SetPlayRate, FUNC_BlueprintCallable, "Rate");
    REFLECT_FUNCTION(GetPlayRate, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetBoneIndex, FUNC_BlueprintCallable | FUNC_BlueprintPure, "BoneName");
    REFLECT_FUNCTION(GetBoneName, FUNC_BlueprintCallable | FUNC_BlueprintPure, "BoneIndex");
    REFLECT_FUNCTION(GetNumBones, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

USkeletalMeshComponent::USkeletalMeshComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
    PrimaryComponentTick.bStartWithTickEnabled = true;
    PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

USkeletalMeshComponent::~USkeletalMeshComponent() = default;

int32 USkeletalMeshComponent::GetPrePhysicsTickPhase() const
{
    return EPrePhysicsPhase::SkeletalMeshes;
}

USkeleton* USkeletalMeshComponent::GetSkeleton() const
{
    return SkeletalMesh ? SkeletalMesh->Skeleton : nullptr;
}

// The animation instance is kept. A mesh on the skeleton already in use also keeps the current
// pose, while another skeleton resets it to the reference pose even when bReinitPose is false. An
// unregistered component needs no refresh here because OnRegister does one.
void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
    SkeletalMesh = NewMesh;
    EnsureBoneContainer();
    if (bReinitPose && IsRegistered())
    {
        RefreshBoneTransforms();
    }
}

void USkeletalMeshComponent::OnRegister()
{
    Super::OnRegister();
    EnsureBoneContainer();
    // Passing false keeps an instance that already suits the mode, so registering again does not
    // restart its animation.
    InitializeAnimScriptInstance(false);
    RefreshBoneTransforms();
}

void USkeletalMeshComponent::BeginPlay()
{
    Super::BeginPlay();
    // Reopens the paths that a shutdown closed: until this is cleared, mode changes only store
    // their values and ticks return early.
    bAnimShutDown = false;
}

void USkeletalMeshComponent::EndPlay(EEndPlayReason::Type Reason)
{
    // What is still owed goes out before the base class ends play. Only the Destroyed reason marks
    // the flush as permanent.
    FlushAnimEvents(Reason == EEndPlayReason::Destroyed);
    Super::EndPlay(Reason);
}

void USkeletalMeshComponent::BeginDestroy()
{
    // Also covers a component that is destroyed without having gone through EndPlay with the
    // Destroyed reason.
    FlushAnimEvents(true);
    Super::BeginDestroy();
}

// ---------------------------------------------------------------------------------------------------------
// Instances.

UAnimSingleNodeInstance* USkeletalMeshComponent::GetSingleNodeInstance() const
{
    return Cast<UAnimSingleNodeInstance>(AnimScriptInstance.Get());
}

// AnimScriptInstance is public, so code can assign it without any call here; comparing it with the
// last instance seen reveals that. If A was known and B is now in place, A is retired and B
// becomes known, so the next call returns early and A is retired just once. An earlier instance
// that is already gone reads as null and has nothing to retire.
void USkeletalMeshComponent::SyncAnimInstance()
{
    UAnimInstance* Current = AnimScriptInstance.Get();
    if (Current == KnownAnimInstance.Get())
    {
        return;
    }
    if (UAnimInstance* Previous = KnownAnimInstance.Get())
    {
        RetireAnimInstance(Previous);
    }
    KnownAnimInstance = Current;
}

void USkeletalMeshComponent::RetireAnimInstance(UAnimInstance* OldInstance)
{
    // Its events are delivered at the next dispatch; it is released once they are.
    OldInstance->StopForReplacement();
    RetiredInstances.Add(OldInstance);
}

void USkeletalMeshComponent::ReplaceAnimInstance(UAnimInstance* NewInstance)
{
    AnimScriptInstance = NewInstance;
    // The old instance is stopped and the new one recorded before initialization, so a call back
    // into this component from InitializeAnimation finds the swap complete. A null NewInstance
    // leaves the mesh on its reference pose.
    SyncAnimInstance();
    if (NewInstance)
    {
        NewInstance->InitializeAnimation();
    }
}

void USkeletalMeshComponent::SetAnimationMode(EAnimationMode InAnimationMode)
{
    // Must be read before the assignment below overwrites the old mode.
    const bool bChanged = AnimationMode != InAnimationMode;
    AnimationMode = InAnimationMode;
    if (IsTemplate() || bAnimShutDown)
    {
        return;
    }
    // Entering the mode makes a fresh instance even if the current one is already a single-node
    // type. Staying in it keeps that instance, so repeated PlayAnimation calls reuse one object.
    if (InAnimationMode == EAnimationMode::AnimationSingleNode && (bChanged || !GetSingleNodeInstance()))
    {
        ReplaceAnimInstance(NewObject<UAnimSingleNodeInstance>(this));
    }
    else if (InAnimationMode == EAnimationMode::AnimationBlueprint && bChanged)
    {
        // Reached only on a real change of mode, so asking for blueprint mode again does not
        // restart the running instance.
        InitializeAnimScriptInstance(true);
    }
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
    AnimClass = NewClass;
    // Set directly instead of through SetAnimationMode, which would build an instance of its own
    // before the forced one below. The instance is remade even when NewClass equals the old class.
    AnimationMode = EAnimationMode::AnimationBlueprint;
    if (!IsTemplate() && !bAnimShutDown)
    {
        InitializeAnimScriptInstance(true);
    }
}

// bForceReinit matters only in blueprint mode: a single-node instance is kept if there is one, and
// custom mode changes nothing.
void USkeletalMeshComponent::InitializeAnimScriptInstance(bool bForceReinit)
{
    if (IsTemplate() || bAnimShutDown)
    {
        return;
    }
    switch (AnimationMode)
    {
    case EAnimationMode::AnimationSingleNode:
        if (!GetSingleNodeInstance())
        {
            ReplaceAnimInstance(NewObject<UAnimSingleNodeInstance>(this));
        }
        break;
    case EAnimationMode::AnimationBlueprint:
    {
        UClass* Class = AnimClass.Get();
        UAnimInstance* Current = AnimScriptInstance.Get();
        // The class must match exactly, so an instance of a subclass of AnimClass is replaced too.
        // With no AnimClass, an existing instance survives unless the reinit is forced, and a
        // forced one leaves none.
        if (bForceReinit || !Current || (Class && Current->GetClass() != Class))
        {
            ReplaceAnimInstance(Class ? NewObject<UAnimInstance>(this, Class) : nullptr);
        }
        break;
    }
    case EAnimationMode::AnimationCustomMode:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Single-node playback.

void USkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping)
{
    // The order matters. SetAnimation and Play do nothing without a single-node instance, so the
    // mode comes first; SetAnimation passes false for looping, so Play has to come after it for
    // bLooping to hold.
    SetAnimationMode(EAnimationMode::AnimationSingleNode);
    SetAnimation(NewAnimToPlay);
    Play(bLooping);
}

void USkeletalMeshComponent::SetAnimation(UAnimationAsset* NewAnimToPlay)
{
    // The type of the instance decides, not AnimationMode: a single-node instance that code placed
    // in custom mode responds as well. Otherwise the call is ignored and no instance is made.
    UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
    if (Instance && !bAnimShutDown)
    {
        Instance->SetAnimationAsset(NewAnimToPlay, false);
    }
}

void USkeletalMeshComponent::Play(bool bLooping)
{
    UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
    if (Instance && !bAnimShutDown)
    {
        Instance->SetLooping(bLooping);
        Instance->SetPlaying(true);
    }
}

void USkeletalMeshComponent::Stop()
{
    if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
    {
        Instance->StopAnim();
    }
}

bool USkeletalMeshComponent::IsPlaying() const
{
    const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
    return Instance && Instance->IsPlaying();
}

float USkeletalMeshComponent::GetPosition() const
{
    const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
    // Zero also stands for having no single-node instance, so it does not by itself mean the start
    // of an asset.
    return Instance ? Instance->GetCurrentTime() : 0.f;
}

void USkeletalMeshComponent::SetPosition(float InPos, bool bFireNotifies)
{
    if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
    {
        Instance->SetPosition(InPos, bFireNotifies);
    }
}

void USkeletalMeshComponent::SetPlayRate(float Rate)
{
    if (UAnimSingleNodeInstance* Instance = GetSingleNodeInstance())
    {
        Instance->SetPlayRate(Rate);
    }
}

float USkeletalMeshComponent::GetPlayRate() const
{
    const UAnimSingleNodeInstance* Instance = GetSingleNodeInstance();
    // Zero is returned both for a rate of zero and for having no single-node instance.
    return Instance ? Instance->GetPlayRate() : 0.f;
}

// ---------------------------------------------------------------------------------------------------------
// Update.

float USkeletalMeshComponent::GetNotifyDeltaTime(float DeltaTime) const
{
    // Windows tick on the mesh's delta without the global dilation, so a window's own time factors are not
    // applied on top of a global slow-down.
    const float GlobalDilation = UGameplayStatics::GetGlobalTimeDilation(this);
    // With a global dilation of 0.5, a mesh delta of 0.008 becomes 0.016. A dilation of zero would
    // divide by zero, so the delta is then passed on unchanged.
    return GlobalDilation > 0.f ? DeltaTime / GlobalDilation : DeltaTime;
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                           FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    if (bPauseAnims || bAnimShutDown || !IsValid(this))
    {
        return;
    }
    TickAnimation(DeltaTime, false);
    RefreshBoneTransforms(ThisTickFunction);
    // Refreshing the pose moves attached components and updates their overlaps, and code reacting
    // to that may destroy this component, so validity is tested again before any event goes out.
    if (IsValid(this))
    {
        DispatchAnimEvents(GetNotifyDeltaTime(DeltaTime), AnimScriptInstance.Get());
    }
}

// Can be called outside the tick, so it makes its own shutdown check. It does not look at
// bPauseAnims, which holds back only TickComponent. The sync and the container check come first so
// that the current instance advances against the current skeleton.
void USkeletalMeshComponent::TickAnimation(float DeltaTime, bool bNeedsValidRootMotion)
{
    if (bAnimShutDown)
    {
        return;
    }
    SyncAnimInstance();
    EnsureBoneContainer();
    if (UAnimInstance* Instance = AnimScriptInstance.Get())
    {
        Instance->UpdateAnimation(DeltaTime, bNeedsValidRootMotion);
    }
}

void USkeletalMeshComponent::EnsureBoneContainer()
{
    const USkeleton* Skeleton = GetSkeleton();
    if (BoneContainer.IsBuiltFrom(Skeleton))
    {
        return;
    }
    BoneContainer.InitializeTo(Skeleton);
    // The old pose is indexed by the previous skeleton's bones and means nothing for the new one.
    // Parent-space and component-space arrays are therefore replaced together, before anything can
    // read a mix of the two.
    BoneSpaceTransforms = BoneContainer.GetRefPoseArray();
    UpdateComponentSpaceTransforms();
}

void USkeletalMeshComponent::RefreshBoneTransforms(FActorComponentTickFunction* TickFunction)
{
    (void)TickFunction;
    SyncAnimInstance();
    EnsureBoneContainer();
    EvaluationContext.SetBoneContainer(&BoneContainer);
    // Cleared on each run so that the context does not keep pointing at the proxy of an instance
    // that has since been replaced or removed.
    EvaluationContext.AnimInstanceProxy = nullptr;
    UAnimInstance* Instance = AnimScriptInstance.Get();
    bool bEvaluated = false;
    if (Instance && BoneContainer.IsValid())
    {
        FAnimInstanceProxy& Proxy = Instance->GetProxyOnGameThread();
        // Evaluate receives only the context, so whatever the proxy needs from the instance itself
        // has to be taken here first.
        Proxy.PreEvaluateAnimation(Instance);
        EvaluationContext.AnimInstanceProxy = &Proxy;
        bEvaluated = Proxy.Evaluate(EvaluationContext);
    }
    // A proxy may only fill the pose it was given; anything else falls back to the reference pose.
    if (!bEvaluated || EvaluationContext.Pose.GetNumBones() != BoneContainer.GetNumBones() ||
        &EvaluationContext.GetBoneContainer() != &BoneContainer)
    {
        // The proxy may have bound the context to another container, so this one is bound again
        // before the reset that fills the pose from it.
        EvaluationContext.SetBoneContainer(&BoneContainer);
        EvaluationContext.ResetToRefPose();
    }
    const TArray<FTransform>& Pose = EvaluationContext.Pose.GetBones();
    // The component-space bones are a function of these and of the bone container, which recomputes them
    // whenever it changes: a pose equal to the bit to the last one (a mesh at rest, a held frame) keeps them,
    // and the world transforms derived from them.
    const bool bSamePose = Pose.Num() == BoneSpaceTransforms.Num() &&
                           (Pose.IsEmpty() || std::memcmp(Pose.GetData(), BoneSpaceTransforms.GetData(),
                                                          sizeof(FTransform) * Pose.Num()) == 0);
    // Values that are equal but differ in their bits, such as 0 and -0, count as a change; that
    // costs a recompute and nothing else.
    if (!bSamePose)
    {
        BoneSpaceTransforms.SetNum(Pose.Num());
        for (int32 Bone = 0; Bone < Pose.Num(); ++Bone)
        {
            BoneSpaceTransforms[Bone] = Pose[Bone];
        }
        UpdateComponentSpaceTransforms();
    }
    // Recomputes the world transforms below this component, so socket-attached components follow the pose
    // and, being moved, update their overlaps.
    UpdateComponentToWorld();
}

void USkeletalMeshComponent::UpdateComponentSpaceTransforms()
{
    const FReferenceSkeleton& Reference = BoneContainer.GetReferenceSkeleton();
    // Taking the smaller count keeps both the pose and the parent lookups in range should the two
    // sizes differ.
    const int32 NumBones = FMath::Min(BoneSpaceTransforms.Num(), Reference.GetNum());
    ComponentSpaceTransforms.SetNum(NumBones);
    // Every rewrite of the component-space array passes through here, so this one increment is
    // enough to expire the cached world transforms.
    ++PoseSerial;
    for (int32 Bone = 0; Bone < NumBones; ++Bone)
    {
        const int32 Parent = Reference.GetParentIndex(Bone);
        // Parents come before their children, so the parent's result is ready when a child needs
        // it. With no rotation or scaling, a root at (0, 0, 100), a child offset of (0, 0, 20) and
        // a grandchild offset of (10, 0, 0) put the last bone at (10, 0, 120). A bone whose parent
        // index is negative or not lower than its own is treated as a root, since no finished
        // parent transform exists for it.
        ComponentSpaceTransforms[Bone] = Parent >= 0 && Parent < Bone
                                             ? BoneSpaceTransforms[Bone] * ComponentSpaceTransforms[Parent]
                                             : BoneSpaceTransforms[Bone];
    }
}

bool USkeletalMeshComponent::HandleExistingParallelEvaluationTask(bool bBlockOnTask,
                                                                  bool bPerformPostAnimEvaluation)
{
    (void)bBlockOnTask;
    (void)bPerformPostAnimEvaluation;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// Root motion.

bool USkeletalMeshComponent::IsPlayingRootMotion() const
{
    const UAnimInstance* Instance = AnimScriptInstance.Get();
    return Instance && Instance->IsPlayingRootMotion();
}

FRootMotionMovementParams USkeletalMeshComponent::ConsumeRootMotion()
{
    UAnimInstance* Instance = AnimScriptInstance.Get();
    // Without an instance the result is a default-constructed value, so callers need no null
    // check. Only the instance now in place is asked, not one that was replaced.
    return Instance ? Instance->ConsumeRootMotion() : FRootMotionMovementParams();
}

// ---------------------------------------------------------------------------------------------------------
// Bones and sockets.

USkeletalMeshSocket* USkeletalMeshComponent::GetSocketByName(FName InSocketName) const
{
    return SkeletalMesh ? SkeletalMesh->FindSocket(InSocketName) : nullptr;
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
    const int32 Index = BoneContainer.GetPoseBoneIndexForBoneName(BoneName);
    // Checked against the pose array, so any index other than INDEX_NONE can be used on
    // ComponentSpaceTransforms directly; GetSocketTransform relies on this.
    return ComponentSpaceTransforms.IsValidIndex(Index) ? Index : INDEX_NONE;
}

FName USkeletalMeshComponent::GetBoneName(int32 BoneIndex) const
{
    return BoneContainer.GetReferenceSkeleton().GetBoneName(BoneIndex);
}

int32 USkeletalMeshComponent::GetSocketBoneIndex(const USkeletalMeshSocket* Socket) const
{
    return Socket ? GetBoneIndex(Socket->BoneName) : INDEX_NONE;
}

FTransform USkeletalMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
    return ComponentSpaceTransforms.IsValidIndex(BoneIndex)
               ? ComponentSpaceTransforms[BoneIndex] * GetComponentTransform()
               : GetComponentTransform();
}

// Bone must be a valid pose index, as nothing here checks it. The returned reference points into
// the cache and may be overwritten or moved by a later call, so it should be copied instead of
// kept.
const FTransform& USkeletalMeshComponent::GetCachedWorldBoneTransform(const int32 Bone) const
{
    const int32 NumBones = ComponentSpaceTransforms.Num();
    if (!bWorldBoneCacheValid || WorldBoneCachePoseSerial != PoseSerial ||
        WorldBoneCacheTransformSerial != GetComponentToWorldSerial() || WorldBoneCache.Num() != NumBones)
    {
        // A new generation rather than clearing a flag per bone: only the bones asked for are touched.
        if (WorldBoneCache.Num() != NumBones || ++WorldBoneGeneration == 0)
        {
            // Reached when the bone count changed or the generation wrapped. Normally only the
            // counter moves: going from 5 to 6 makes every entry marked 5 stale at once. After
            // 4294967295 it would become 0, the mark of an entry never computed, so all marks are
            // cleared.
            WorldBoneCache.SetNum(NumBones);
            WorldBoneCached.Reset();
            // The Reset before it matters: SetNumZeroed zeroes only the elements it adds, so old
            // marks would otherwise survive.
            WorldBoneCached.SetNumZeroed(NumBones);
            // Starts at 1 so that the zeroed marks read as not yet computed.
            WorldBoneGeneration = 1;
        }
        WorldBoneCachePoseSerial = PoseSerial;
        WorldBoneCacheTransformSerial = GetComponentToWorldSerial();
        bWorldBoneCacheValid = true;
    }
    if (WorldBoneCached[Bone] != WorldBoneGeneration)
    {
        WorldBoneCache[Bone] = ComponentSpaceTransforms[Bone] * GetComponentTransform();
        WorldBoneCached[Bone] = WorldBoneGeneration;
    }
    return WorldBoneCache[Bone];
}

bool USkeletalMeshComponent::DoesSocketExist(FName InSocketName) const
{
    if (const USkeletalMeshSocket* Socket = GetSocketByName(InSocketName))
    {
        // A socket whose bone is not in the pose counts as missing even if a bone has the same
        // name as the socket, which matches how ResolveSocketNameNow chooses.
        return GetSocketBoneIndex(Socket) != INDEX_NONE;
    }
    return GetBoneIndex(InSocketName) != INDEX_NONE;
}

// The reference points into ResolvedSocketNames and holds only until another call appends to or
// resets that array.
USkeletalMeshComponent::FResolvedSocketName& USkeletalMeshComponent::ResolveSocketName(FName Name) const
{
    const USkeletalMeshSocket* const* SocketData = SkeletalMesh ? SkeletalMesh->Sockets.GetData() : nullptr;
    const int32 NumSockets = SkeletalMesh ? SkeletalMesh->Sockets.Num() : 0;
    const uint32 MeshID = SkeletalMesh ? SkeletalMesh->GetUniqueID() : 0;
    const uint32 SocketsSerial = SkeletalMesh ? SkeletalMesh->GetSocketsSerial() : 0;
    // The address alone is not enough, since a new mesh may be allocated where an old one was; the
    // unique ID tells them apart. The data pointer and count catch many direct edits of Sockets,
    // and the serial covers those announced through InvalidateSocketLookups. The skeleton key and
    // bone count guard the stored bone indices.
    if (ResolvedForMesh != SkeletalMesh || ResolvedForMeshID != MeshID ||
        ResolvedForSocketsSerial != SocketsSerial || ResolvedForSocketData != SocketData ||
        ResolvedForNumSockets != NumSockets || ResolvedForSkeletonKey != BoneContainer.GetSkeletonKey() ||
        ResolvedForNumBones != ComponentSpaceTransforms.Num())
    {
        ResolvedSocketNames.Reset();
        // Minus one makes the next search begin at index 0.
        LastResolvedSocketName = -1;
        ResolvedForMesh = SkeletalMesh;
        ResolvedForMeshID = MeshID;
        ResolvedForSocketsSerial = SocketsSerial;
        ResolvedForSocketData = SocketData;
        ResolvedForNumSockets = NumSockets;
        ResolvedForSkeletonKey = BoneContainer.GetSkeletonKey();
        ResolvedForNumBones = ComponentSpaceTransforms.Num();
    }
    // Shapes on the bones ask in the order of the attach tree, which is the order the names were first
    // asked in: the search starts after the last name found.
    const int32 NumResolved = ResolvedSocketNames.Num();
    for (int32 Step = 0; Step < NumResolved; ++Step)
    {
        int32 Index = LastResolvedSocketName + 1 + Step;
        // With three names and the last hit at 1, the probes go 2, 0, 1. The index never reaches
        // twice NumResolved, so one subtraction is enough to wrap it.
        Index = Index >= NumResolved ? Index - NumResolved : Index;
        FResolvedSocketName& Resolved = ResolvedSocketNames[Index];
        if (Resolved.Name != Name)
        {
            continue;
        }
        LastResolvedSocketName = Index;
        // An entry without a socket has no names to compare and holds until the key above changes.
        // That is why renaming another socket to this name needs InvalidateSocketLookups.
        if (!Resolved.Socket || (Resolved.Socket->SocketName == Resolved.SocketName &&
                                 Resolved.Socket->BoneName == Resolved.SocketBoneName))
        {
            return Resolved;
        }
        // The socket was renamed in place: look the name up again.
        Resolved = ResolveSocketNameNow(Name);
        return Resolved;
    }
    // The count before the append is the index the new entry will get, so the next search starts
    // after it and wraps to the front.
    LastResolvedSocketName = ResolvedSocketNames.Num();
    return ResolvedSocketNames.Emplace_GetRef(ResolveSocketNameNow(Name));
}

USkeletalMeshComponent::FResolvedSocketName USkeletalMeshComponent::ResolveSocketNameNow(FName Name) const
{
    FResolvedSocketName Resolved;
    Resolved.Name = Name;
    Resolved.Socket = GetSocketByName(Name);
    if (Resolved.Socket)
    {
        // Copies of the names, not references, so that a later rename of the socket shows up as a
        // difference.
        Resolved.SocketName = Resolved.Socket->SocketName;
        Resolved.SocketBoneName = Resolved.Socket->BoneName;
    }
    // A socket takes precedence over a bone of the same name. If the socket's bone is missing the
    // result is INDEX_NONE, with no second try at a bone called Name.
    Resolved.Bone = Resolved.Socket ? GetSocketBoneIndex(Resolved.Socket) : GetBoneIndex(Name);
    return Resolved;
}

// Resolved.Socket must not be null. Only the rotation's conversion is kept; location and scale are
// read from the socket on each call, so edits to them take effect at once.
FTransform USkeletalMeshComponent::GetResolvedSocketLocalTransform(FResolvedSocketName& Resolved) const
{
    const USkeletalMeshSocket& Socket = *Resolved.Socket;
    const FRotator& Rotation = Socket.RelativeRotation;
    // Compared to the bit, so that the kept quaternion is exactly the one the conversion gives.
    if (!Resolved.bSocketQuatKnown || std::memcmp(&Rotation, &Resolved.SocketRotation, sizeof(FRotator)) != 0)
    {
        Resolved.SocketRotation = Rotation;
        Resolved.SocketQuat = Rotation.Quaternion();
        Resolved.bSocketQuatKnown = true;
    }
    return FTransform(Resolved.SocketQuat, Socket.RelativeLocation, Socket.RelativeScale);
}

FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName,
                                                      ERelativeTransformSpace TransformSpace) const
{
    FResolvedSocketName& Resolved = ResolveSocketName(InSocketName);
    const USkeletalMeshSocket* Socket = Resolved.Socket;
    const int32 Bone = Resolved.Bone;
    // The name is neither a socket on a known bone nor a bone, so the base class answers.
    if (Bone == INDEX_NONE)
    {
        return Super::GetSocketTransform(InSocketName, TransformSpace);
    }
    // The shortcut for a plain bone in world space skips building the other spaces and uses the
    // per-bone cache.
    if (!Socket && TransformSpace == RTS_World)
    {
        return GetCachedWorldBoneTransform(Bone);
    }
    FTransform ComponentSpace;
    FTransform ParentBoneSpace;
    if (Socket)
    {
        ParentBoneSpace = GetResolvedSocketLocalTransform(Resolved);
        // The socket's own offset applies first, then the bone: an offset of (5, 0, 0) on an
        // unrotated, unscaled bone at (10, 0, 120) lands at (15, 0, 120).
        ComponentSpace = ParentBoneSpace * ComponentSpaceTransforms[Bone];
    }
    else
    {
        // For a bone this space is that of its parent, whereas for a socket it is that of the bone
        // it hangs on. Bone was validated against the component-space array only, hence the
        // separate range check.
        ParentBoneSpace =
            BoneSpaceTransforms.IsValidIndex(Bone) ? BoneSpaceTransforms[Bone] : FTransform::Identity;
        ComponentSpace = ComponentSpaceTransforms[Bone];
    }
    switch (TransformSpace)
    {
    case RTS_World:
        if (!Socket)
        {
            return GetCachedWorldBoneTransform(Bone);
        }
        return ComponentSpace * GetComponentTransform();
    case RTS_Actor:
    {
        const FTransform World = ComponentSpace * GetComponentTransform();
        const AActor* Owner = GetOwner();
        // Goes through world space because the component may be offset from its actor. Without an
        // owner there is nothing to be relative to, and the world transform is returned.
        return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
    }
    case RTS_Component:
        return ComponentSpace;
    case RTS_ParentBoneSpace:
        return ParentBoneSpace;
    }
    // A TransformSpace value outside the cases above is answered in world space.
    return ComponentSpace * GetComponentTransform();
}
