// USkeleton: building and validating the reference skeleton from the authored bones.
#include "Animation/Skeleton.h"

#include "Animation/AnimationContent.h"

// Turns the authored bone list into an indexed reference skeleton and keeps the two in step. A
// read through GetReferenceSkeleton builds it when needed: BuildReferenceSkeleton checks the
// entries in order, converts their rotations with ToQuat and passes them to
// FReferenceSkeleton::Add, which fills the bone info, the poses and the name table together. A
// build or an added bone takes a fresh serial, so caches can tell that their data is old. Code
// that edits Bones directly must invalidate before the next read.
IMPLEMENT_STRUCT(FBoneRotation, "/Script/Engine")
{
    REFLECT_PROPERTY(Pitch);
    REFLECT_PROPERTY(Yaw);
    REFLECT_PROPERTY(Roll);
    REFLECT_PROPERTY(X);
    REFLECT_PROPERTY(Y);
    REFLECT_PROPERTY(Z);
    REFLECT_PROPERTY(W);
}

IMPLEMENT_STRUCT(FSkeletonBone, "/Script/Engine")
{
    REFLECT_PROPERTY(Name);
    REFLECT_PROPERTY(Parent);
    REFLECT_PROPERTY(Translation);
    REFLECT_PROPERTY(Rotation);
    REFLECT_PROPERTY(Scale);
}

IMPLEMENT_CLASS(USkeleton, "/Script/Engine")
{
    REFLECT_PROPERTY(Bones);
}

namespace
{
/** Squared sizes below this cannot be normalised into a rotation. */
constexpr float MinQuatSizeSquared = 1e-8f;

// One counter serves all skeletons, so a serial also tells two skeletons apart. It starts at 1,
// which leaves 0 for a skeleton not yet built.
uint32 NextSkeletonSerial()
{
    static uint32 Serial = 0;
    return ++Serial;
}
} // namespace

FBoneRotation FBoneRotation::FromRotator(const FRotator& Rotator)
{
    FBoneRotation Result;
    Result.Pitch = Rotator.Pitch;
    Result.Yaw = Rotator.Yaw;
    Result.Roll = Rotator.Roll;
    return Result;
}

// Pitch, Yaw and Roll stay zero, so ToQuat does not see both forms. The identity has W = 1 and
// still counts as a quaternion.
FBoneRotation FBoneRotation::FromQuat(const FQuat& Quat)
{
    FBoneRotation Result;
    Result.X = Quat.X;
    Result.Y = Quat.Y;
    Result.Z = Quat.Z;
    Result.W = Quat.W;
    return Result;
}

bool FBoneRotation::ToQuat(FQuat& OutQuat, FString& OutReason) const
{
    // Animations convert every key at load: one sum tells whether all seven values are finite, since a value
    // less itself is zero when it is finite and NaN when it is an infinity or NaN.
    const float NotFinite =
        (Pitch - Pitch) + (Yaw - Yaw) + (Roll - Roll) + (X - X) + (Y - Y) + (Z - Z) + (W - W);
    // NaN compares unequal to everything, zero included. With Yaw infinite, Yaw - Yaw is NaN and
    // the sum stays NaN. This needs IEEE arithmetic: a build that assumes finite math may drop the
    // test.
    if (NotFinite != 0.f)
    {
        OutQuat = FQuat::Identity;
        OutReason = "the rotation holds a value that is not finite";
        return false;
    }
    const bool bQuaternion = IsQuaternion();
    if (bQuaternion && IsRotator())
    {
        OutQuat = FQuat::Identity;
        OutReason = "give either Pitch/Yaw/Roll or X/Y/Z/W, not both";
        return false;
    }
    // Seven zeros also end up here and give the identity, so a bone may leave its rotation out.
    if (!bQuaternion)
    {
        OutQuat = FRotator(Pitch, Yaw, Roll).Quaternion();
        return true;
    }
    const FQuat Quat(X, Y, Z, W);
    // The limit applies to the squared length, so it means a length of 0.0001. X = 0.00005 alone
    // gives 2.5e-9 and is refused.
    if (Quat.SizeSquared() < MinQuatSizeSquared)
    {
        OutQuat = FQuat::Identity;
        OutReason = "the quaternion is too close to zero to be a rotation";
        return false;
    }
    // Authored values are rounded: 0.7071 twice gives a squared size of about 0.99998, so the
    // result is scaled to unit length.
    OutQuat = Quat.GetNormalized();
    return true;
}

FName FReferenceSkeleton::GetBoneName(int32 BoneIndex) const
{
    return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].Name : NAME_None;
}

int32 FReferenceSkeleton::GetParentIndex(int32 BoneIndex) const
{
    return BoneInfo.IsValidIndex(BoneIndex) ? BoneInfo[BoneIndex].ParentIndex : INDEX_NONE;
}

int32 FReferenceSkeleton::FindBoneIndex(FName BoneName) const
{
    // An empty table must return here, since its size less one would wrap to a mask of all ones
    // and the probe would read outside the array.
    if (BoneName.IsNone() || NameSlots.IsEmpty())
    {
        return INDEX_NONE;
    }
    // FName equality and hash ignore case, so this is the case-insensitive lookup. Names are unique (Add
    // refuses a repeated one), and the table always has an empty slot to end a search.
    const uint32 Mask = static_cast<uint32>(NameSlots.Num()) - 1;
    for (uint32 Slot = GetTypeHash(BoneName) & Mask;; Slot = (Slot + 1) & Mask)
    {
        const int32 Index = NameSlots[static_cast<int32>(Slot)];
        // The empty-slot test comes first because INDEX_NONE cannot index BoneInfo. A miss returns
        // the INDEX_NONE it found.
        if (Index == INDEX_NONE || BoneInfo[Index].Name == BoneName)
        {
            return Index;
        }
    }
}

void FReferenceSkeleton::RebuildNameSlots()
{
    // Up to 8 bones fit in 16 slots; a ninth needs 18 and doubles the table to 32. The size must
    // stay a power of two for the mask to work as a modulo.
    int32 Slots = 16;
    while (Slots < BoneInfo.Num() * 2)
    {
        Slots *= 2;
    }
    NameSlots.Init(INDEX_NONE, Slots);
    const uint32 Mask = static_cast<uint32>(Slots) - 1;
    for (int32 Index = 0; Index < BoneInfo.Num(); ++Index)
    {
        uint32 Slot = GetTypeHash(BoneInfo[Index].Name) & Mask;
        while (NameSlots[static_cast<int32>(Slot)] != INDEX_NONE)
        {
            Slot = (Slot + 1) & Mask;
        }
        NameSlots[static_cast<int32>(Slot)] = Index;
    }
}

bool FReferenceSkeleton::Add(FName BoneName, int32 ParentIndex, const FTransform& LocalRefPose)
{
    if (BoneName.IsNone() || FindBoneIndex(BoneName) != INDEX_NONE)
    {
        return false;
    }
    // A parent must already have an index, so one forward pass over the bones meets parents before
    // their children.
    const bool bValidParent =
        BoneInfo.IsEmpty() ? ParentIndex == INDEX_NONE : BoneInfo.IsValidIndex(ParentIndex);
    if (!bValidParent)
    {
        return false;
    }
    BoneInfo.Add(FMeshBoneInfo{BoneName, ParentIndex});
    RefBonePose.Add(LocalRefPose);
    // The new bone is already counted: the first gives 2 > 0 and creates the table, the ninth
    // gives 18 > 16 and grows it. The rebuild enters the new bone too.
    if (BoneInfo.Num() * 2 > NameSlots.Num())
    {
        RebuildNameSlots();
    }
    else
    {
        const uint32 Mask = static_cast<uint32>(NameSlots.Num()) - 1;
        uint32 Slot = GetTypeHash(BoneName) & Mask;
        // This must probe as FindBoneIndex does, or the bone would be stored where a search stops
        // short of it.
        while (NameSlots[static_cast<int32>(Slot)] != INDEX_NONE)
        {
            Slot = (Slot + 1) & Mask;
        }
        NameSlots[static_cast<int32>(Slot)] = BoneInfo.Num() - 1;
    }
    return true;
}

void FReferenceSkeleton::Empty()
{
    BoneInfo.Empty();
    RefBonePose.Empty();
    NameSlots.Empty();
}

const FReferenceSkeleton& USkeleton::GetReferenceSkeleton() const
{
    if (!bReferenceSkeletonBuilt)
    {
        BuildReferenceSkeleton();
    }
    return ReferenceSkeleton;
}

uint32 USkeleton::GetReferenceSkeletonSerial() const
{
    // Building first matters after an invalidation, when the stored serial still belongs to the
    // old skeleton.
    GetReferenceSkeleton();
    return ReferenceSkeletonSerial;
}

void USkeleton::InvalidateReferenceSkeleton()
{
    bReferenceSkeletonBuilt = false;
}

void USkeleton::PostLoad()
{
    Super::PostLoad();
    // Built now so that problems reach the content checker with this file.
    GetReferenceSkeleton();
}

int32 USkeleton::AddBone(FName BoneName, FName ParentName, const FTransform& LocalRefPose)
{
    // The cached skeleton is extended in place, which saves a full rebuild per bone. Fetching it
    // first makes sure the bones already listed are in it.
    FReferenceSkeleton& Reference = const_cast<FReferenceSkeleton&>(GetReferenceSkeleton());
    const int32 ParentIndex = ParentName.IsNone() ? INDEX_NONE : Reference.FindBoneIndex(ParentName);
    // An unknown parent name is refused here, because Add would accept its INDEX_NONE as a root
    // when the skeleton is empty.
    if ((!ParentName.IsNone() && ParentIndex == INDEX_NONE) ||
        !Reference.Add(BoneName, ParentIndex, LocalRefPose))
    {
        return INDEX_NONE;
    }
    FSkeletonBone Bone;
    Bone.Name = BoneName;
    Bone.Parent = ParentName;
    Bone.Translation = LocalRefPose.Translation;
    Bone.Rotation = FBoneRotation::FromQuat(LocalRefPose.Rotation);
    Bone.Scale = LocalRefPose.Scale3D;
    Bones.Add(Bone);
    ReferenceSkeletonSerial = NextSkeletonSerial();
    // This is the index in the reference skeleton. It differs from the position in Bones when an
    // earlier entry was left out.
    return Reference.GetNum() - 1;
}

void USkeleton::BuildReferenceSkeleton() const
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    ReferenceSkeleton.Empty();
    // Set before the loop, so a read during error reporting gets the partial skeleton instead of
    // starting another build.
    bReferenceSkeletonBuilt = true;
    ReferenceSkeletonSerial = NextSkeletonSerial();
    for (int32 Index = 0; Index < Bones.Num(); ++Index)
    {
        const FSkeletonBone& Bone = Bones[Index];
        const FString Key = IndexKey("Bones", Index);
        if (Bone.Name.IsNone())
        {
            ReportError(this, Key + ".Name", "a bone needs a name");
            continue;
        }
        if (ReferenceSkeleton.FindBoneIndex(Bone.Name) != INDEX_NONE)
        {
            ReportError(this, Key + ".Name", "duplicate bone '" + Bone.Name.ToString() + "'");
            continue;
        }
        int32 ParentIndex = INDEX_NONE;
        if (Bone.Parent.IsNone())
        {
            // Accepted bones are counted, not list positions: if entry 0 was left out, the next
            // parentless bone can still become the root.
            if (ReferenceSkeleton.GetNum() > 0)
            {
                ReportError(this, Key + ".Parent",
                            "only the first bone is the root; '" + Bone.Name.ToString() + "' needs a parent");
                continue;
            }
        }
        else
        {
            ParentIndex = ReferenceSkeleton.FindBoneIndex(Bone.Parent);
            if (ParentIndex == INDEX_NONE)
            {
                // The scan only picks the message, wrong order or unknown name. A parent that was
                // itself left out counts as unknown, so one bad bone can also drop its
                // descendants.
                bool bListedLater = false;
                for (int32 Later = Index + 1; Later < Bones.Num() && !bListedLater; ++Later)
                {
                    bListedLater = Bones[Later].Name == Bone.Parent;
                }
                ReportError(this, Key + ".Parent",
                            bListedLater ? "parent '" + Bone.Parent.ToString() + "' is listed after '" +
                                               Bone.Name.ToString() + "' (parents come before children)"
                                         : "unknown parent bone '" + Bone.Parent.ToString() + "'");
                continue;
            }
        }
        FQuat Rotation;
        FString Reason;
        if (!Bone.Rotation.ToQuat(Rotation, Reason))
        {
            // No continue here: the bone stays with the identity rotation ToQuat set, so its
            // children keep their parent.
            ReportError(this, Key + ".Rotation", Reason);
        }
        ReferenceSkeleton.Add(Bone.Name, ParentIndex, FTransform(Rotation, Bone.Translation, Bone.Scale));
    }
}
