// USceneComponent: a component with a transform relative to its attach parent, and an attachment tree.
#pragma once

#include "Engine/Components/ActorComponent.h"

struct FHitResult;

class USceneComponent : public UActorComponent
{
    UCLASS_BODY(USceneComponent, UActorComponent)

    USceneComponent();

    /** Relative to the attach parent's socket (or to the world when unattached). */
    FVector RelativeLocation = FVector::ZeroVector;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    FVector RelativeScale3D = FVector::OneVector;
    /** Visible in the game (with bHiddenInGame false); neither affects ticking or collision. */
    bool bVisible = true;
    bool bHiddenInGame = false;

    // Relative transform.
    FVector GetRelativeLocation() const { return RelativeLocation; }
    FRotator GetRelativeRotation() const { return RelativeRotation; }
    FVector GetRelativeScale3D() const { return RelativeScale3D; }
    FQuat GetRelativeRotationQuat() const;
    FTransform GetRelativeTransform() const;
    void SetRelativeLocation(const FVector& NewLocation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FRotator& NewRotation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void SetRelativeLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                        bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                                        ETeleportType Teleport = ETeleportType::None);
    void SetRelativeScale3D(const FVector& NewScale3D);
    void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false,
                              FHitResult* OutSweepHitResult = nullptr,
                              ETeleportType Teleport = ETeleportType::None);
    void AddRelativeLocation(const FVector& DeltaLocation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    /** Applies DeltaRotation after the current relative rotation (relative = Delta * Current). */
    void AddRelativeRotation(const FQuat& DeltaRotation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);
    void AddRelativeRotation(const FRotator& DeltaRotation, bool bSweep = false,
                             FHitResult* OutSweepHitResult = nullptr,
                             ETeleportType Teleport = ETeleportType::None);

    // World transform.
    const FTransform& GetComponentTransform() const { return ComponentToWorld; }
    FVector GetComponentLocation() const { return ComponentToWorld.GetTranslation(); }
    FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
    FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
    FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
    /** The world rotation's X, Y and Z axes. */
    FVector GetForwardVector() const { return ComponentToWorld.GetUnitAxis(EAxis::X); }
    FVector GetRightVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Y); }
    FVector GetUpVector() const { return ComponentToWorld.GetUnitAxis(EAxis::Z); }
    void SetWorldLocation(const FVector& NewLocation, bool bSweep = false,
                          FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FRotator& NewRotation, bool bSweep = false,
                          FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false,
                          FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void SetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                     bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
                                     ETeleportType Teleport = ETeleportType::None);
    void SetWorldScale3D(const FVector& NewScale);
    void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false,
                           FHitResult* OutSweepHitResult = nullptr,
                           ETeleportType Teleport = ETeleportType::None);
    void AddWorldOffset(const FVector& DeltaLocation, bool bSweep = false,
                        FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);
    void AddWorldRotation(const FQuat& DeltaRotation, bool bSweep = false,
                          FHitResult* OutSweepHitResult = nullptr,
                          ETeleportType Teleport = ETeleportType::None);
    void AddLocalOffset(const FVector& DeltaLocation, bool bSweep = false,
                        FHitResult* OutSweepHitResult = nullptr,
                        ETeleportType Teleport = ETeleportType::None);

    /**
     * Moves by Delta in world space and turns to NewRotation. With bSweep, a collision shape stops at the
     * first blocking hit (OutHit tells where); without, it jumps. Descendants follow. Returns true when the
     * component moved the whole way (or when nothing stood in the way).
     */
    bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                       FHitResult* OutHit = nullptr, EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags,
                       ETeleportType Teleport = ETeleportType::None);
    bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep,
                       FHitResult* OutHit = nullptr, EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags,
                       ETeleportType Teleport = ETeleportType::None);

    // Attachment.
    /** In a constructor: attaches to Parent at Socket, keeping the relative transform. */
    void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
    /**
     * Attaches to Parent at Socket by the rules; an unknown socket attaches at the parent's origin. False for
     * a null parent, itself, or one of its own descendants.
     */
    bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules,
                           FName InSocketName = NAME_None);
    void DetachFromComponent(const FDetachmentTransformRules& Rules);
    USceneComponent* GetAttachParent() const { return AttachParent; }
    FName GetAttachSocketName() const { return AttachSocketName; }
    /** Direct children, in attach order. */
    const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
    /** Every descendant, depth first, parents before children. */
    void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& OutChildren) const;
    bool IsAttachedTo(const USceneComponent* Other) const;

    // Sockets (the base has none).
    virtual FTransform GetSocketTransform(FName InSocketName,
                                          ERelativeTransformSpace TransformSpace = RTS_World) const;
    FVector GetSocketLocation(FName InSocketName) const;
    FQuat GetSocketQuaternion(FName InSocketName) const;
    virtual bool DoesSocketExist(FName InSocketName) const;

    // Visibility.
    void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
    void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
    bool IsVisible() const { return bVisible; }
    /** Visible, not hidden in game, and its owner not hidden. */
    bool ShouldRender() const;

    // Hooks for collision components.
    /** Called on each component whose world transform changed, once its whole subtree is recomputed. */
    virtual void OnUpdateTransform() {}
    /** Recomputes this component's overlaps and dispatches the events; the base has no shape. */
    virtual void UpdateOverlaps() {}
    /** True when the component's shape starts inside blocking geometry (SpawnActor's DontSpawnIfColliding).
     */
    virtual bool IsEncroachingBlockingGeometry() const { return false; }

    /** Recomputes the world transforms of this component and its descendants from their relative ones. */
    void UpdateComponentToWorld();
    /** Changes whenever the world transform does: what was derived from it may be kept until then. */
    uint32 GetComponentToWorldSerial() const { return ComponentToWorldSerial; }

protected:
    /** The sweep and move; the base has no shape, so it only moves. */
    virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep,
                                   FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport);
    /** Sets the world location and rotation without a sweep (what a sweep calls once it knows where to stop).
     */
    void InternalSetWorldLocationAndRotation(const FVector& NewLocation, const FQuat& NewRotation,
                                             ETeleportType Teleport = ETeleportType::None);

    void OnRegister() override;
    void DetachForDestroy(bool bPromoteChildren) override;

private:
    /** The world transform of the parent's socket this component hangs from (identity when unattached). */
    FTransform GetAttachParentSocketTransform() const;
    void SetRelativeRotationQuatInternal(const FQuat& NewRotation);
    void SetRelativeTransformInternal(const FTransform& NewRelative);
    void PropagateTransform(TArray<USceneComponent*>& Changed);

    FTransform ComponentToWorld;
    uint32 ComponentToWorldSerial = 0;
    /** What ComponentToWorld was last computed from (see PropagateTransform). */
    FTransform LastWorldInputRelative;
    FTransform LastWorldInputParentSocket;
    bool bWorldInputsKnown = false;
    bool bWorldInputsParented = false;
    /** The last rotator SetRelativeRotation was given, and its quaternion. */
    FRotator LastSetRotator;
    FQuat LastSetRotatorQuat;
    bool bLastSetRotatorKnown = false;
    USceneComponent* AttachParent = nullptr;
    FName AttachSocketName;
    TArray<USceneComponent*> AttachChildren;
    /** The exact rotation behind RelativeRotation, kept while RelativeRotation still matches it. */
    FQuat RelativeRotationCache = FQuat::Identity;
    FRotator RelativeRotationCacheRotator = FRotator::ZeroRotator;
    /** Set once the cache holds a rotator made from its quaternion (rather than the first defaults). */
    bool bRelativeRotationCacheMade = false;
};
