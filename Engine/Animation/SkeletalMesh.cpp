// USkeletalMesh: sockets and their validation against the skeleton.
#include "Animation/SkeletalMesh.h"

#include "Animation/AnimationContent.h"
#include "Animation/Skeleton.h"

// Finds a mesh's sockets by name, adds new ones and checks them after loading. Lookups go through
// a single linear scan of Sockets, so when two share a name the lower index wins, and validation
// uses that same scan to spot the later copy. PostLoad repairs a missing sphere radius and then
// validates. Problems are reported, while the socket list itself stays as loaded.
IMPLEMENT_CLASS(USkeletalMeshSocket, "/Script/Engine")
{
    REFLECT_PROPERTY(SocketName);
    REFLECT_PROPERTY(BoneName);
    REFLECT_PROPERTY(RelativeLocation);
    REFLECT_PROPERTY(RelativeRotation);
    REFLECT_PROPERTY(RelativeScale);
}

IMPLEMENT_CLASS(USkeletalMesh, "/Script/Engine")
{
    REFLECT_PROPERTY(Skeleton);
    REFLECT_PROPERTY(Sockets, CPF_Edit | CPF_InstancedReference);
    REFLECT_PROPERTY(Bounds);
}

FTransform USkeletalMeshSocket::GetSocketLocalTransform() const
{
    return FTransform(RelativeRotation, RelativeLocation, RelativeScale);
}

USkeletalMeshSocket* USkeletalMesh::FindSocket(FName InSocketName) const
{
    int32 Unused = INDEX_NONE;
    return FindSocketAndIndex(InSocketName, Unused);
}

USkeletalMeshSocket* USkeletalMesh::FindSocketAndIndex(FName InSocketName, int32& OutIndex) const
{
    OutIndex = INDEX_NONE;
    // Without this test, asking for None would match a socket that was never given a name.
    if (InSocketName.IsNone())
    {
        return nullptr;
    }
    for (int32 Index = 0; Index < Sockets.Num(); ++Index)
    {
        if (Sockets[Index] && Sockets[Index]->SocketName == InSocketName)
        {
            OutIndex = Index;
            return Sockets[Index];
        }
    }
    return nullptr;
}

USkeletalMeshSocket* USkeletalMesh::AddSocket(FName InSocketName, FName InBoneName,
                                              const FTransform& RelativeTransform)
{
    USkeletalMeshSocket* Socket = NewObject<USkeletalMeshSocket>(this);
    Socket->SocketName = InSocketName;
    Socket->BoneName = InBoneName;
    Socket->RelativeLocation = RelativeTransform.Translation;
    Socket->RelativeRotation = RelativeTransform.Rotator();
    Socket->RelativeScale = RelativeTransform.Scale3D;
    Sockets.Add(Socket);
    // Components compare this serial before reusing a resolved name, so one that failed to resolve
    // earlier is looked up again.
    InvalidateSocketLookups();
    return Socket;
}

void USkeletalMesh::PostLoad()
{
    Super::PostLoad();
    if (!Skeleton)
    {
        AnimationContent::ReportError(this, "Skeleton", "a skeletal mesh needs a skeleton");
    }
    // Only a real box can supply a radius: a BoxExtent of (3, 4, 12) gives 13, while an all-zero
    // bounds stays as it is.
    if (Bounds.SphereRadius <= 0.f && !Bounds.BoxExtent.IsNearlyZero())
    {
        Bounds.SphereRadius = Bounds.BoxExtent.Size();
    }
    ValidateSockets();
}

void USkeletalMesh::ValidateSockets()
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    for (int32 Index = 0; Index < Sockets.Num(); ++Index)
    {
        const USkeletalMeshSocket* Socket = Sockets[Index];
        const FString Key = IndexKey("Sockets", Index);
        if (!Socket)
        {
            continue;
        }
        if (Socket->SocketName.IsNone())
        {
            ReportError(this, Key + ".SocketName", "a socket needs a name");
        }
        else if (FindSocket(Socket->SocketName) != Socket)
        {
            // With the same name at 0 and 2, FindSocket returns the socket at 0, so only index 2
            // is reported.
            ReportError(this, Key + ".SocketName",
                        "duplicate socket '" + Socket->SocketName.ToString() + "'");
        }
        // A missing skeleton was already reported by PostLoad, so it does not add an error for
        // each socket.
        if (Skeleton && Skeleton->GetReferenceSkeleton().FindBoneIndex(Socket->BoneName) == INDEX_NONE)
        {
            ReportError(this, Key + ".BoneName", "unknown bone '" + Socket->BoneName.ToString() + "'");
        }
    }
}
