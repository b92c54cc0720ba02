// USkeletalMesh and USkeletalMeshSocket: a skinned model's skeleton, named sockets on its bones, and bounds.
#pragma once

#include "CoreUObject/CoreUObject.h"

class USkeleton;

/** A named point fixed to a bone: its transform relative to the bone. */
class USkeletalMeshSocket : public UObject
{
    UCLASS_BODY(USkeletalMeshSocket, UObject)

    FName SocketName;
    FName BoneName;
    FVector RelativeLocation = FVector::ZeroVector;
    FRotator RelativeRotation = FRotator::ZeroRotator;
    FVector RelativeScale = FVector::OneVector;

    /** Location, rotation and scale relative to the bone. */
    FTransform GetSocketLocalTransform() const;
};

/**
 * The asset a skeletal mesh component shows: one skeleton, its sockets, and bounds in component space (a
 * bounds without a sphere radius gets the box's half diagonal).
 */
class USkeletalMesh : public UObject
{
    UCLASS_BODY(USkeletalMesh, UObject)

    USkeleton* Skeleton = nullptr;
    TArray<USkeletalMeshSocket*> Sockets;
    FBoxSphereBounds Bounds;

    USkeleton* GetSkeleton() const { return Skeleton; }
    FBoxSphereBounds GetBounds() const { return Bounds; }
    /** The socket of this name (ignoring case), or null. */
    USkeletalMeshSocket* FindSocket(FName InSocketName) const;
    /** As FindSocket, also giving its index (INDEX_NONE when absent). */
    USkeletalMeshSocket* FindSocketAndIndex(FName InSocketName, int32& OutIndex) const;
    /** Adds a socket outered to this mesh (code-built meshes). */
    USkeletalMeshSocket* AddSocket(FName InSocketName, FName InBoneName, const FTransform& RelativeTransform);
    /** Components remember what socket and bone names resolve to: after replacing or renaming sockets in
     *  Sockets directly (rather than by AddSocket), call this. */
    void InvalidateSocketLookups() { ++SocketsSerial; }
    /** Changes whenever socket lookups may resolve differently. */
    uint32 GetSocketsSerial() const { return SocketsSerial; }

    void PostLoad() override;

private:
    void ValidateSockets();

    uint32 SocketsSerial = 0;
};
