// USceneComponent: relative and world transforms, moves, the attachment tree, sockets and visibility.
#include "Engine/Components/SceneComponent.h"

#include "Engine/Collision/HitResult.h"
#include "Engine/GameFramework/Actor.h"

#include <cstring>

// Holds a component's relative transform, derives its world transform from that and its parent,
// and keeps the tree of attached components consistent. Setters either write the relative fields
// and call UpdateComponentToWorld, or, when sweeping, turn the request into a world delta for
// MoveComponent, whose virtual implementation may stop it short. An update first recomputes the
// whole subtree and only then calls OnUpdateTransform on the components that changed. World
// setters convert back through the parent's socket, since only the relative values are set
// directly. Attaching and detaching relink the tree first and then choose new relative values by
// rule.
IMPLEMENT_CLASS(USceneComponent, "/Script/Engine")
{
    REFLECT_PROPERTY(RelativeLocation);
    REFLECT_PROPERTY(RelativeRotation);
    REFLECT_PROPERTY(RelativeScale3D);
    REFLECT_PROPERTY(bVisible);
    REFLECT_PROPERTY(bHiddenInGame);
}

namespace
{
bool IdenticalTransforms(const FTransform& A, const FTransform& B)
{
    // Here 0 and -0 count as equal, while a transform holding a NaN differs even from itself and
    // is therefore reported as changed on each update that reaches it.
    return A.Translation == B.Translation && A.Rotation == B.Rotation && A.Scale3D == B.Scale3D;
}

/** Equal to the bit (unlike ==, which takes -0 for 0 and never takes a NaN for itself). The types are packed
 *  floats, so their bytes are their values. */
template <typename T>
bool SameBits(const T& A, const T& B)
{
    static_assert(sizeof(T) % sizeof(float) == 0, "packed floats");
    return std::memcmp(&A, &B, sizeof(T)) == 0;
}

// Time 1 stands for a whole move with nothing hit, so a caller that reuses its result does not
// read an earlier hit after an unswept move. Null is accepted.
void ResetHit(FHitResult* OutHit)
{
    if (OutHit)
    {
        *OutHit = FHitResult(1.f);
    }
}

/** The components whose world transform changed in the current (possibly nested) update; reused storage. */
TArray<USceneComponent*>& GetChangedScratch()
{
    // One array serves every component and every nested update, so transform updates must not run
    // on two threads at once.
    static TArray<USceneComponent*> Changed;
    return Changed;
}
} // namespace

USceneComponent::USceneComponent() {}

FQuat USceneComponent::GetRelativeRotationQuat() const
{
    // Content and code may write RelativeRotation directly; the exact quaternion is kept only while it
    // matches.
    return RelativeRotation == RelativeRotationCacheRotator ? RelativeRotationCache
                                                            : RelativeRotation.Quaternion();
}

FTransform USceneComponent::GetRelativeTransform() const
{
    // Built from the fields each time, so a value written straight into one of them is seen at
    // once.
    return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotationQuatInternal(const FQuat& NewRotation)
{
    // The rotator is a function of the quaternion: the same quaternion again, with the rotator still as it
    // was made from it, gives the same rotator.
    if (bRelativeRotationCacheMade && SameBits(NewRotation, RelativeRotationCache) &&
        SameBits(RelativeRotation, RelativeRotationCacheRotator))
    {
        return;
    }
    // The quaternion and the rotator made from it are stored as a pair. As long as
    // RelativeRotation still equals that rotator, GetRelativeRotationQuat returns the exact
    // quaternion; a direct write to RelativeRotation breaks the match, and the written rotator
    // then counts.
    RelativeRotationCache = NewRotation;
    RelativeRotation = NewRotation.Rotator();
    RelativeRotationCacheRotator = RelativeRotation;
    bRelativeRotationCacheMade = true;
}

void USceneComponent::SetRelativeTransformInternal(const FTransform& NewRelative)
{
    RelativeLocation = NewRelative.Translation;
    SetRelativeRotationQuatInternal(NewRelative.Rotation);
    RelativeScale3D = NewRelative.Scale3D;
    // One update after all three parts are stored, so handlers do not see a new location with an
    // old rotation or scale.
    UpdateComponentToWorld();
}

FTransform USceneComponent::GetAttachParentSocketTransform() const
{
    if (!AttachParent)
    {
        // Identity makes the relative transform of an unattached component its world transform.
        return FTransform::Identity;
    }
    // A parent without that socket answers with its own transform, so the socket is looked up once (every
    // box on a fighter's bones asks every time the fighter moves).
    if (!AttachSocketName.IsNone())
    {
        return AttachParent->GetSocketTransform(AttachSocketName, RTS_World);
    }
    return AttachParent->GetComponentTransform();
}

void USceneComponent::UpdateComponentToWorld()
{
    TArray<USceneComponent*>& Changed = GetChangedScratch();
    // Handlers may move components again: a nested update works on the range after this one's.
    const int32 Start = Changed.Num();
    // The whole subtree gets its new world transforms before any handler runs, so a handler that
    // reads a parent, child or sibling in it does not find a stale value.
    PropagateTransform(Changed);
    const int32 End = Changed.Num();
    for (int32 Index = Start; Index < End; ++Index)
    {
        // The array is fetched and indexed anew each time because a nested update may grow it and
        // move its storage. If this update holds entries 0 to 2, a nested one appends from 3 and
        // cuts the array back to 3 when it ends, leaving this range as it was.
        USceneComponent* Component = GetChangedScratch()[Index];
        // A handler called for an earlier entry may have destroyed this one.
        if (IsValid(Component))
        {
            Component->OnUpdateTransform();
        }
    }
    GetChangedScratch().SetNum(Start);
}

void USceneComponent::PropagateTransform(TArray<USceneComponent*>& Changed)
{
    const FTransform Relative = GetRelativeTransform();
    // The parent has already been recomputed when its children are visited, so this reads its new
    // transform.
    const FTransform ParentSocket = AttachParent ? GetAttachParentSocketTransform() : FTransform::Identity;
    // The world transform is a function of these inputs alone, and most updates of a tree leave most of its
    // components' inputs as they were: then the last result stands. The inputs are compared rather than
    // flagged because content and code write the relative fields directly. Only this function writes
    // ComponentToWorld, so after the same inputs it holds the last result, or a value that compared equal
    // to it; either way the comparison below decides as it did for that result.
    const bool bParented = AttachParent != nullptr;
    const bool bSameInputs = bWorldInputsKnown && bWorldInputsParented == bParented &&
                             SameBits(Relative, LastWorldInputRelative) &&
                             SameBits(ParentSocket, LastWorldInputParentSocket);
    FTransform NewWorld = ComponentToWorld;
    if (!bSameInputs)
    {
        // The relative transform is applied first and the parent's after it: location (10, 0, 0)
        // under an unrotated, unscaled parent at (100, 0, 0) gives (110, 0, 0).
        NewWorld = bParented ? Relative * ParentSocket : Relative;
        LastWorldInputRelative = Relative;
        LastWorldInputParentSocket = ParentSocket;
        bWorldInputsParented = bParented;
        bWorldInputsKnown = true;
    }
    if (!IdenticalTransforms(NewWorld, ComponentToWorld))
    {
        ComponentToWorld = NewWorld;
        // Lets a holder of derived data, such as the cached world shape of UPrimitiveComponent,
        // notice a move by comparing one number.
        ++ComponentToWorldSerial;
        Changed.Add(this);
    }
    // Children are visited even if this component did not change: their own relative fields may
    // have been written directly, or a socket they hang on may have moved.
    for (int32 Index = 0; Index < AttachChildren.Num(); ++Index)
    {
        AttachChildren[Index]->PropagateTransform(Changed);
    }
}

void USceneComponent::SetRelativeLocation(const FVector& NewLocation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Passes the exact quaternion, so a change of location alone does not send the rotation
    // through a rotator and back.
    SetRelativeLocationAndRotation(NewLocation, GetRelativeRotationQuat(), bSweep, OutSweepHitResult,
                                   Teleport);
}

void USceneComponent::SetRelativeRotation(const FRotator& NewRotation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Code sets the same rotator frame after frame (a fighter's facing): its conversion is kept.
    if (!bLastSetRotatorKnown || !SameBits(NewRotation, LastSetRotator))
    {
        LastSetRotator = NewRotation;
        LastSetRotatorQuat = NewRotation.Quaternion();
        bLastSetRotatorKnown = true;
    }
    // Handing over the kept quaternion gives SetRelativeRotationQuatInternal the same bits each
    // time, so it can skip its conversion as well.
    SetRelativeLocationAndRotation(RelativeLocation, LastSetRotatorQuat, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                                     bool bSweep, FHitResult* OutSweepHitResult,
                                                     ETeleportType Teleport)
{
    if (!bSweep)
    {
        ResetHit(OutSweepHitResult);
        RelativeLocation = NewLocation;
        SetRelativeRotationQuatInternal(NewRotation);
        UpdateComponentToWorld();
        return;
    }
    // A sweep works in world space, so the wanted relative placement is combined with the parent's
    // socket first. The relative fields are not written here; the move does that with whatever
    // part of the distance it allows.
    const FTransform DesiredWorld =
        FTransform(NewRotation, NewLocation, RelativeScale3D) * GetAttachParentSocketTransform();
    MoveComponent(DesiredWorld.Translation - GetComponentLocation(), DesiredWorld.Rotation, true,
                  OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
}

void USceneComponent::SetRelativeScale3D(const FVector& NewScale3D)
{
    // A scale change is not swept, so a component may grow into its surroundings.
    RelativeScale3D = NewScale3D;
    UpdateComponentToWorld();
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep,
                                           FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // Stored without an update of its own; the call below ends in one that takes in the new scale
    // together with the location and rotation.
    RelativeScale3D = NewTransform.Scale3D;
    SetRelativeLocationAndRotation(NewTransform.Translation, NewTransform.Rotation, bSweep, OutSweepHitResult,
                                   Teleport);
}

void USceneComponent::AddRelativeLocation(const FVector& DeltaLocation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // The offset is along the parent's axes; AddLocalOffset takes one along the component's own.
    SetRelativeLocationAndRotation(RelativeLocation + DeltaLocation, GetRelativeRotationQuat(), bSweep,
                                   OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(const FQuat& DeltaRotation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    // With the delta on the left it is applied after the present rotation, so the turn is about
    // the parent's axes.
    SetRelativeLocationAndRotation(RelativeLocation, DeltaRotation * GetRelativeRotationQuat(), bSweep,
                                   OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(const FRotator& DeltaRotation, bool bSweep,
                                          FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    AddRelativeRotation(DeltaRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // Keeps the world rotation rather than the relative one, which matters for an attached
    // component.
    SetWorldLocationAndRotation(NewLocation, GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FRotator& NewRotation, bool bSweep,
                                       FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    SetWorldLocationAndRotation(GetComponentLocation(), NewRotation.Quaternion(), bSweep, OutSweepHitResult,
                                Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    SetWorldLocationAndRotation(GetComponentLocation(), NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                                  bool bSweep, FHitResult* OutSweepHitResult,
                                                  ETeleportType Teleport)
{
    if (!bSweep)
    {
        ResetHit(OutSweepHitResult);
        InternalSetWorldLocationAndRotation(NewLocation, NewRotation, Teleport);
        return;
    }
    // The delta starts from the present world location; the new rotation is passed whole, not as a
    // difference.
    MoveComponent(NewLocation - GetComponentLocation(), NewRotation, true, OutSweepHitResult,
                  MOVECOMP_NoFlags, Teleport);
}

void USceneComponent::SetWorldScale3D(const FVector& NewScale)
{
    if (!AttachParent)
    {
        SetRelativeScale3D(NewScale);
        return;
    }
    const FTransform DesiredWorld(GetComponentQuat(), GetComponentLocation(), NewScale);
    // Location and rotation are filled with the present values only to make a full transform, and
    // just the scale is taken from the result. Under a parent scaled by 2, a wanted world scale of
    // 6 gives a relative scale of 3.
    SetRelativeScale3D(DesiredWorld.GetRelativeTransform(GetAttachParentSocketTransform()).Scale3D);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep,
                                        FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
    if (!bSweep)
    {
        ResetHit(OutSweepHitResult);
        // Without a sweep all three parts go in with a single update.
        SetRelativeTransformInternal(AttachParent
                                         ? NewTransform.GetRelativeTransform(GetAttachParentSocketTransform())
                                         : NewTransform);
        return;
    }
    // The scale is set first and unswept, so the sweep that follows runs at the new size. This is
    // an update of its own, so handlers can run before the location changes.
    SetWorldScale3D(NewTransform.Scale3D);
    SetWorldLocationAndRotation(NewTransform.Translation, NewTransform.Rotation, true, OutSweepHitResult,
                                Teleport);
}

void USceneComponent::AddWorldOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    SetWorldLocationAndRotation(GetComponentLocation() + DeltaLocation, GetComponentQuat(), bSweep,
                                OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(const FQuat& DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
                                       ETeleportType Teleport)
{
    // The delta multiplies the world rotation from the left, so the turn is about the world axes.
    SetWorldLocationAndRotation(GetComponentLocation(), DeltaRotation * GetComponentQuat(), bSweep,
                                OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(const FVector& DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
                                     ETeleportType Teleport)
{
    const FQuat RelativeQuat = GetRelativeRotationQuat();
    // The offset is turned from the component's axes into its parent's: with a relative yaw of 90
    // degrees, (10, 0, 0) is added as (0, 10, 0).
    SetRelativeLocationAndRotation(RelativeLocation + RelativeQuat.RotateVector(DeltaLocation), RelativeQuat,
                                   bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::InternalSetWorldLocationAndRotation(const FVector& NewLocation,
                                                          const FQuat& NewRotation, ETeleportType Teleport)
{
    (void)Teleport;
    // Without a parent the world values are the relative ones and need no conversion.
    if (!AttachParent)
    {
        RelativeLocation = NewLocation;
        SetRelativeRotationQuatInternal(NewRotation);
        UpdateComponentToWorld();
        return;
    }
    // The relative scale is kept as it is, so repeated moves never drift it.
    const FTransform DesiredWorld(NewRotation, NewLocation, ComponentToWorld.Scale3D);
    // Expresses the wanted placement as seen from the parent's socket: world x 150 under an
    // unrotated, unscaled parent at 100 becomes relative x 50.
    const FTransform Relative = DesiredWorld.GetRelativeTransform(GetAttachParentSocketTransform());
    RelativeLocation = Relative.Translation;
    SetRelativeRotationQuatInternal(Relative.Rotation);
    UpdateComponentToWorld();
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                    FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    // Both overloads lead to MoveComponentImpl, so an override such as the swept move of
    // UPrimitiveComponent is reached whichever rotation type the caller has.
    return MoveComponentImpl(Delta, NewRotation, bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep,
                                    FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
    return MoveComponentImpl(Delta, NewRotation.Quaternion(), bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                        FHitResult* OutHit, EMoveComponentFlags MoveFlags,
                                        ETeleportType Teleport)
{
    (void)bSweep;
    (void)MoveFlags;
    ResetHit(OutHit);
    // The base has no shape to sweep, so it covers the full distance and reports success whatever
    // bSweep says.
    InternalSetWorldLocationAndRotation(GetComponentLocation() + Delta, NewRotation, Teleport);
    return true;
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
    // Refuses a missing parent, itself and its own descendants. A loop in the tree would make
    // PropagateTransform recurse without end and IsAttachedTo walk for ever.
    if (!InParent || InParent == this || InParent->IsAttachedTo(this))
    {
        return;
    }
    if (AttachParent)
    {
        AttachParent->AttachChildren.RemoveSingle(this);
    }
    AttachParent = InParent;
    AttachSocketName = InSocketName;
    // Only the links change here. The relative values are kept and read against the new parent at
    // the next update, for instance the one in OnRegister, so the world transform stays as it was
    // until then.
    InParent->AttachChildren.AddUnique(this);
}

bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
                                        FName InSocketName)
{
    if (!Parent || Parent == this || Parent->IsAttachedTo(this))
    {
        return false;
    }
    // Taken before the links change; the KeepWorld rule needs the placement from before the
    // attachment.
    const FTransform OldWorld = ComponentToWorld;
    const FTransform OldRelative = GetRelativeTransform();
    if (AttachParent)
    {
        AttachParent->AttachChildren.RemoveSingle(this);
    }
    AttachParent = Parent;
    AttachSocketName = InSocketName;
    // A plain Add makes no duplicate, because the component was removed from its former parent's
    // list just above, even if that is the same parent.
    Parent->AttachChildren.Add(this);

    // Computed after relinking, since the socket transform must be that of the new parent. A
    // component at world x 150 attached to a plain parent at 100 gets 50 here.
    const FTransform KeptWorld = OldWorld.GetRelativeTransform(GetAttachParentSocketTransform());
    auto Pick = [](EAttachmentRule Rule, const auto& Relative, const auto& World, const auto& Snapped)
    {
        // Location, rotation and scale each follow their own rule. A rule that is neither
        // KeepRelative nor KeepWorld places that part exactly on the socket: zero offset, no
        // rotation, scale one.
        return Rule == EAttachmentRule::KeepRelative ? Relative
                                                     : (Rule == EAttachmentRule::KeepWorld ? World : Snapped);
    };
    FTransform NewRelative;
    NewRelative.Translation =
        Pick(Rules.LocationRule, OldRelative.Translation, KeptWorld.Translation, FVector::ZeroVector);
    NewRelative.Rotation =
        Pick(Rules.RotationRule, OldRelative.Rotation, KeptWorld.Rotation, FQuat::Identity);
    NewRelative.Scale3D = Pick(Rules.ScaleRule, OldRelative.Scale3D, KeptWorld.Scale3D, FVector::OneVector);
    SetRelativeTransformInternal(NewRelative);
    return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
    if (!AttachParent)
    {
        return;
    }
    // Read before the link is cut, so both candidates describe the attached state.
    const FTransform OldWorld = ComponentToWorld;
    const FTransform OldRelative = GetRelativeTransform();
    AttachParent->AttachChildren.RemoveSingle(this);
    AttachParent = nullptr;
    AttachSocketName = NAME_None;
    FTransform NewRelative;
    // With no parent left, the relative fields hold world values. A component at relative x 50
    // under a plain parent at 100 stays at 150 with KeepWorld, but jumps to 50 when the relative
    // value is kept.
    NewRelative.Translation =
        Rules.LocationRule == EDetachmentRule::KeepWorld ? OldWorld.Translation : OldRelative.Translation;
    NewRelative.Rotation =
        Rules.RotationRule == EDetachmentRule::KeepWorld ? OldWorld.Rotation : OldRelative.Rotation;
    NewRelative.Scale3D =
        Rules.ScaleRule == EDetachmentRule::KeepWorld ? OldWorld.Scale3D : OldRelative.Scale3D;
    SetRelativeTransformInternal(NewRelative);
}

void USceneComponent::DetachForDestroy(bool bPromoteChildren)
{
    // A copy: attaching and detaching rewrite the list.
    const TArray<USceneComponent*> Children = AttachChildren;
    for (USceneComponent* Child : Children)
    {
        // The children are rehung on this component's own parent and socket, so this must come
        // before the final detach, which clears both. With no parent to take them they are
        // detached where they stand.
        if (bPromoteChildren && AttachParent)
        {
            Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform,
                                     AttachSocketName);
        }
        else
        {
            Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
        }
    }
    DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants,
                                            TArray<USceneComponent*>& OutChildren) const
{
    for (USceneComponent* Child : AttachChildren)
    {
        // Appends without emptying the caller's array. With all descendants asked for, each child
        // is followed by its own subtree before the next sibling.
        OutChildren.Add(Child);
        if (bIncludeAllDescendants)
        {
            Child->GetChildrenComponents(true, OutChildren);
        }
    }
}

bool USceneComponent::IsAttachedTo(const USceneComponent* Other) const
{
    // The walk starts at the parent, so a component does not count as attached to itself; the
    // attach functions test that case separately.
    for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
    {
        if (Parent == Other)
        {
            return true;
        }
    }
    return false;
}

FTransform USceneComponent::GetSocketTransform(FName InSocketName,
                                               ERelativeTransformSpace TransformSpace) const
{
    (void)InSocketName;
    switch (TransformSpace)
    {
    case RTS_World:
        // There are no sockets here, so the name is ignored and the component's own transform
        // stands in. GetAttachParentSocketTransform relies on this for a name the parent does not
        // have.
        return ComponentToWorld;
    case RTS_Actor:
    {
        const AActor* Owner = GetOwner();
        // The placement as seen from the owning actor; without an owner it falls back to the world
        // transform.
        return Owner ? ComponentToWorld.GetRelativeTransform(Owner->GetActorTransform()) : ComponentToWorld;
    }
    default:
        return FTransform::Identity;
    }
}

FVector USceneComponent::GetSocketLocation(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).GetTranslation();
}

FQuat USceneComponent::GetSocketQuaternion(FName InSocketName) const
{
    return GetSocketTransform(InSocketName, RTS_World).GetRotation();
}

bool USceneComponent::DoesSocketExist(FName InSocketName) const
{
    (void)InSocketName;
    return false;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
    // The drawing is marked dirty only on a real change, so repeating the same value costs no
    // rebuild.
    if (bVisible != bNewVisibility)
    {
        bVisible = bNewVisibility;
        MarkRenderStateDirty();
    }
    // Runs even if this component already had the value, since children may differ. It overwrites
    // each child's own setting and does not remember it.
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            Child->SetVisibility(bNewVisibility, true);
        }
    }
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
    if (bHiddenInGame != bNewHidden)
    {
        bHiddenInGame = bNewHidden;
        MarkRenderStateDirty();
    }
    if (bPropagateToChildren)
    {
        for (USceneComponent* Child : AttachChildren)
        {
            Child->SetHiddenInGame(bNewHidden, true);
        }
    }
}

bool USceneComponent::ShouldRender() const
{
    const AActor* Owner = GetOwner();
    // Looks at this component's flags and the owner's, not at the attach parent's, so hiding a
    // parent hides its children only when the call propagates. A component without an owner is
    // judged by its own flags.
    return bVisible && !bHiddenInGame && !(Owner && Owner->IsHidden());
}

void USceneComponent::OnRegister()
{
    Super::OnRegister();
    // Turns relative values written before registration into a world transform. For a
    // UPrimitiveComponent this comes before AddPrimitive, so an overlap update it sets off finds a
    // zero serial and returns.
    UpdateComponentToWorld();
}
