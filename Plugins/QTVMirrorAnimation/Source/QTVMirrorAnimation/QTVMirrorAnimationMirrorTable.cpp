// Mirror tables: defaults, reflection and the mirror operations.
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"

#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"

// Builds the lists that say how each bone is mirrored, and does the maths that applies them.
// GenerateBoneConfig walks the skeleton, lets FindCounterpartBones sort bones into pairs and
// singles, and refills SingleBoneConfig and DoubleBoneConfig. The four mirror operations then take
// one such entry at a time: each expresses a transform as a departure from a reference, flips it
// with MirrorQuat or MirrorVector, and lays it on a reference again. Those operations change
// nothing in the table and do not need Skeleton, while generating the lists does.
IMPLEMENT_UENUM(EQTVMirrorAnimationAxis, "/Script/QTVMirrorAnimation", AxisX, AxisY, AxisZ)
IMPLEMENT_UENUM(EQTVMirrorAnimationAxisWithNull, "/Script/QTVMirrorAnimation", AxisNull, AxisX, AxisY, AxisZ)

IMPLEMENT_STRUCT(FQTVMirrorAnimationBoneKeyword, "/Script/QTVMirrorAnimation")
{
    REFLECT_PROPERTY(KeywordA, CPF_Edit);
    REFLECT_PROPERTY(KeywordB, CPF_Edit);
}

IMPLEMENT_STRUCT(FQTVMirrorAnimationSingleBoneConfig, "/Script/QTVMirrorAnimation")
{
    REFLECT_PROPERTY(BoneName, CPF_Edit);
    REFLECT_PROPERTY(MirrorAxis, CPF_Edit);
}

IMPLEMENT_STRUCT(FQTVMirrorAnimationDoubleBoneConfig, "/Script/QTVMirrorAnimation")
{
    REFLECT_PROPERTY(BoneAName, CPF_Edit);
    REFLECT_PROPERTY(BoneBName, CPF_Edit);
    REFLECT_PROPERTY(LocationMirrorAxis, CPF_Edit);
    REFLECT_PROPERTY(RotationMirrorAxis, CPF_Edit);
}

IMPLEMENT_CLASS(UQTVMirrorAnimationMirrorTable, "/Script/QTVMirrorAnimation")
{
    REFLECT_PROPERTY(Skeleton, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(BoneKeyword, CPF_Edit);
    REFLECT_PROPERTY(SingleBoneConfig, CPF_Edit);
    REFLECT_PROPERTY(DoubleBoneConfig, CPF_Edit);
    REFLECT_PROPERTY(ComponentRightAxis, CPF_Edit);
    REFLECT_PROPERTY(LocationMirrorAxis, CPF_Edit);
    REFLECT_PROPERTY(RotationMirrorAxis, CPF_Edit);
    REFLECT_PROPERTY(MirrorLocationData, CPF_Edit);
    // CPF_EditConst makes this the one property here that is shown in the editor but cannot be
    // changed there.
    REFLECT_PROPERTY(FileVersion, CPF_Edit | CPF_EditConst);
    REFLECT_FUNCTION(GenerateBoneConfig, FUNC_BlueprintCallable | FUNC_Final);
    REFLECT_FUNCTION(GetAnimSelection, FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final);
    REFLECT_FUNCTION(GetFileVersion, FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Final);
    REFLECT_FUNCTION(MirrorAnimations, FUNC_BlueprintCallable | FUNC_Final);
    REFLECT_FUNCTION(MirrorLocation, FUNC_Final, "Location", "RefLocation", "RefRotation", "BoneConfig");
    REFLECT_FUNCTION(MirrorLocationToOtherPose, FUNC_Final, "SourceLocation", "SourceRefLocation",
                     "SourceRefRotation", "TargetRefLocation", "TargetRefRotation", "BoneConfig");
    REFLECT_FUNCTION(MirrorRotation, FUNC_Final, "Rotation", "RefRotation", "BoneConfig");
    REFLECT_FUNCTION(MirrorRotationToOtherPose, FUNC_Final, "SourceRotation", "SourceRefRotation",
                     "TargetRefRotation", "BoneConfig");
}

// The order of the keyword pairs matters: FindCounterpartBones tries them in turn and stops at the
// first that yields two existing bones.
UQTVMirrorAnimationMirrorTable::UQTVMirrorAnimationMirrorTable()
    : BoneKeyword{{"_l", "_r"}, {"-l", "-r"}, {"l_", "r_"}, {"l-", "r-"}}, FileVersion("Out of Date")
{
}

namespace
{
/** The bone-local axis (of its reference orientation in component space) closest to RightAxis. */
EQTVMirrorAnimationAxis ChooseMirrorAxis(const FReferenceSkeleton& RefSkeleton, int32 BoneIndex,
                                         EQTVMirrorAnimationAxis RightAxis)
{
    const TArray<FTransform>& RefPose = RefSkeleton.GetRefBonePose();
    // Starts from the bone's rotation relative to its parent; a bone without a reference transform
    // counts as unrotated.
    FQuat C = RefPose.IsValidIndex(BoneIndex) ? RefPose[BoneIndex].GetRotation() : FQuat::Identity;
    // A guard against a malformed parent chain: no chain is longer than the bone count.
    int32 Steps = RefSkeleton.GetNum();
    for (int32 Parent = RefSkeleton.GetParentIndex(BoneIndex); Parent != INDEX_NONE && Steps-- > 0;
         Parent = RefSkeleton.GetParentIndex(Parent))
    {
        if (RefPose.IsValidIndex(Parent))
        {
            // The parent goes on the left because its rotation applies after the child's. At the
            // end of the chain C turns bone-local axes into component space.
            C = RefPose[Parent].GetRotation() * C;
        }
    }
    const FVector R(RightAxis == EQTVMirrorAnimationAxis::AxisX ? 1.f : 0.f,
                    RightAxis == EQTVMirrorAnimationAxis::AxisY ? 1.f : 0.f,
                    RightAxis == EQTVMirrorAnimationAxis::AxisZ ? 1.f : 0.f);
    const float X = C.X, Y = C.Y, Z = C.Z, W = C.W;
    // These three vectors are the bone's local X, Y and Z axes as seen in component space, written
    // out from the quaternion C.
    const FVector AxisX(1 - 2 * (Y * Y + Z * Z), 2 * (X * Y + W * Z), 2 * (X * Z - W * Y));
    const FVector AxisY(2 * (X * Y - W * Z), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z + W * X));
    const FVector AxisZ(2 * (X * Z + W * Y), 2 * (Y * Z - W * X), 1 - 2 * (X * X + Y * Y));
    // The component-wise product with R keeps only the part along the right axis, so the size is
    // its absolute value and an axis pointing left counts as much as one pointing right. For a
    // bone turned 90 degrees about Z with AxisX as right axis, AxisX is (0, 1, 0) and AxisY is
    // (-1, 0, 0), so SX is 0, SY is 1 and AxisY is chosen.
    const float SX = (AxisX * R).Size();
    const float SY = (AxisY * R).Size();
    const float SZ = (AxisZ * R).Size();
    // The strict comparisons settle ties: X wins any tie for the largest, and Y wins one against
    // Z.
    if (SZ > SX && SZ > SY)
    {
        return EQTVMirrorAnimationAxis::AxisZ;
    }
    return SY > SX ? EQTVMirrorAnimationAxis::AxisY : EQTVMirrorAnimationAxis::AxisX;
}

bool ContainsIgnoringCase(const TArray<FString>& List, const FString& Name)
{
    // Relies on FString's == ignoring case. FindCounterpartBones may return a name in the
    // keyword's case, so "Hand_L" can be stored as "Hand_l" and must still match.
    return List.ContainsByPredicate([&Name](const FString& Entry) { return Entry == Name; });
}

/** Name with Count characters at Position replaced by Fragment. */
FString SwapFragment(const FString& Name, int32 Position, int32 Count, const FString& Fragment)
{
    FString Result = Name;
    Result.RemoveAt(Position, Count);
    Result.InsertAt(Position, Fragment);
    return Result;
}
} // namespace

bool UQTVMirrorAnimationMirrorTable::GenerateBoneConfig()
{
    // Leaves before anything is cleared, so without a skeleton the existing lists stay as they
    // are.
    if (!Skeleton)
    {
        return false;
    }
    const FReferenceSkeleton RefSkeleton = Skeleton->GetReferenceSkeleton();
    TArray<FString> First;
    TArray<FString> Second;
    TArray<FString> Singles;
    for (int32 Index = 0; Index < RefSkeleton.GetNum(); ++Index)
    {
        const FString Name = RefSkeleton.GetBoneName(Index).ToString();
        // A bone already paired must not be looked up again: it would give the same pair in
        // reverse, and the second exchange in MirrorPose would undo the first.
        if (ContainsIgnoringCase(First, Name) || ContainsIgnoringCase(Second, Name))
        {
            continue;
        }
        FString Own;
        FString Counterpart;
        if (FindCounterpartBones(Name, Own, Counterpart))
        {
            First.Add(Own);
            Second.Add(Counterpart);
        }
        else
        {
            Singles.Add(Name);
        }
    }
    // The old entries go here, including any axes set by hand, so regenerating replaces such
    // edits.
    SingleBoneConfig.Empty(Singles.Num());
    DoubleBoneConfig.Empty(First.Num());
    for (const FString& Single : Singles)
    {
        const FName BoneName(Single);
        SingleBoneConfig.Emplace(
            BoneName, ChooseMirrorAxis(RefSkeleton, RefSkeleton.FindBoneIndex(BoneName), ComponentRightAxis));
    }
    for (int32 Index = 0; Index < First.Num(); ++Index)
    {
        // Only the names are passed, so both axes of the pair keep the values a new entry starts
        // with. An axis left at AxisNull falls back to the table's in ResolvePairAxis.
        DoubleBoneConfig.Emplace(FName(First[Index]), FName(Second[Index]));
    }
    return true;
}

bool UQTVMirrorAnimationMirrorTable::FindCounterpartBones(const FString& BoneName, FString& OutBoneName,
                                                          FString& OutCounterpartName) const
{
    if (!Skeleton)
    {
        return false;
    }
    const FReferenceSkeleton& RefSkeleton = Skeleton->GetReferenceSkeleton();
    auto IsBone = [&RefSkeleton](const FString& Name)
    {
        const FName AsName(Name);
        return !AsName.IsNone() && RefSkeleton.FindBoneIndex(AsName) != INDEX_NONE;
    };
    for (const FQTVMirrorAnimationBoneKeyword& Keyword : BoneKeyword)
    {
        for (int32 Start = 0; Start < BoneName.Len();)
        {
            const FString* Found = &Keyword.KeywordA;
            const FString* Other = &Keyword.KeywordB;
            int32 Position =
                BoneName.Find(Keyword.KeywordA, ESearchCase::IgnoreCase, ESearchDir::FromStart, Start);
            if (Position == INDEX_NONE)
            {
                // KeywordB is searched only when KeywordA does not occur from Start onwards. For
                // "hand_r" and the pair "_l"/"_r" the swap makes "_r" the found fragment and "_l"
                // its replacement, giving the counterpart "hand_l".
                std::swap(Found, Other);
                Position =
                    BoneName.Find(Keyword.KeywordB, ESearchCase::IgnoreCase, ESearchDir::FromStart, Start);
            }
            if (Position == INDEX_NONE)
            {
                break;
            }
            // Puts the found fragment back in place of itself, so Own differs from BoneName at
            // most in letter case.
            const FString Own = SwapFragment(BoneName, Position, Found->Len(), *Found);
            const FString Counterpart = SwapFragment(BoneName, Position, Found->Len(), *Other);
            // A fragment swapped for an equal one (the editor's default "None"/"None") names the bone itself,
            // which is no counterpart: pairing a bone with itself would exchange it with itself.
            if (IsBone(Own) && IsBone(Counterpart) && !Own.Equals(Counterpart, ESearchCase::IgnoreCase))
            {
                OutBoneName = Own;
                OutCounterpartName = Counterpart;
                return true;
            }
            // Goes on one character later, because a fragment may occur by chance before the real
            // side marker. In "upper_leg_l" the first "_l" is at 5 and gives "upper_reg_l"; if
            // that is no bone, the search resumes at 6, finds "_l" at 9 and tries "upper_leg_r".
            Start = Position + 1;
        }
    }
    // The output strings have not been written on this path, so callers must check the result
    // before using them.
    return false;
}

TArray<UAnimSequence*> UQTVMirrorAnimationMirrorTable::GetAnimSelection() const
{
    return {};
}

bool UQTVMirrorAnimationMirrorTable::MirrorAnimations()
{
    return false;
}

FQuat UQTVMirrorAnimationMirrorTable::MirrorQuat(const FQuat& Rotation, int32 Axis)
{
    // Mirroring across the plane at right angles to Axis keeps the turn about that axis and
    // reverses the turns about the other two. With Axis 0, a turn of 30 degrees about Z becomes
    // -30 degrees, while a turn about X is unchanged.
    switch (Axis)
    {
    case 0:
        return FQuat(Rotation.X, -Rotation.Y, -Rotation.Z, Rotation.W);
    case 1:
        return FQuat(-Rotation.X, Rotation.Y, -Rotation.Z, Rotation.W);
    case 2:
        return FQuat(-Rotation.X, -Rotation.Y, Rotation.Z, Rotation.W);
    default:
        // An axis outside 0 to 2, such as the -1 from ResolvePairAxis, means no mirroring.
        return Rotation;
    }
}

FVector UQTVMirrorAnimationMirrorTable::MirrorVector(const FVector& Vector, int32 Axis)
{
    // The signs are the opposite of those in MirrorQuat: a position flips only along the axis
    // itself, so (3, 1, 2) with Axis 0 becomes (-3, 1, 2).
    switch (Axis)
    {
    case 0:
        return FVector(-Vector.X, Vector.Y, Vector.Z);
    case 1:
        return FVector(Vector.X, -Vector.Y, Vector.Z);
    case 2:
        return FVector(Vector.X, Vector.Y, -Vector.Z);
    default:
        return Vector;
    }
}

namespace
{
/** The pair's axis, else the table's; as 0 X, 1 Y, 2 Z, or -1 for none. */
int32 ResolvePairAxis(EQTVMirrorAnimationAxisWithNull PairAxis, EQTVMirrorAnimationAxisWithNull TableAxis)
{
    const EQTVMirrorAnimationAxisWithNull Axis =
        PairAxis != EQTVMirrorAnimationAxisWithNull::AxisNull ? PairAxis : TableAxis;
    // The null entry comes first in the enum, so subtracting 1 lines the rest up with the 0 to 2
    // that MirrorQuat and MirrorVector expect; AxisY, stored as 2, becomes 1.
    return static_cast<int32>(Axis) - 1;
}

FQuat Conjugate(const FQuat& Q)
{
    // Equals the inverse only for a unit quaternion, so the reference rotations passed in must be
    // normalised.
    return FQuat(-Q.X, -Q.Y, -Q.Z, Q.W);
}
} // namespace

FQuat UQTVMirrorAnimationMirrorTable::MirrorRotation(
    const FQuat& Rotation, const FQuat& RefRotation,
    const FQTVMirrorAnimationSingleBoneConfig& BoneConfig) const
{
    // The turn away from the reference, in the bone's own reference frame, which is the frame
    // MirrorAxis refers to. A bone at its reference has no turn to flip and comes out unchanged.
    const FQuat Delta = Conjugate(RefRotation) * Rotation;
    return RefRotation * MirrorQuat(Delta, static_cast<int32>(BoneConfig.MirrorAxis));
}

FVector
UQTVMirrorAnimationMirrorTable::MirrorLocation(const FVector& Location, const FVector& RefLocation,
                                               const FQuat& RefRotation,
                                               const FQTVMirrorAnimationSingleBoneConfig& BoneConfig) const
{
    // The offset is turned into the reference frame before the flip and back afterwards, so the
    // axis is again the bone's own. With an unrotated reference at (0, 0, 10) and axis X, a bone
    // at (2, 0, 10) moves to (-2, 0, 10).
    const FVector Local = RefRotation.UnrotateVector(Location - RefLocation);
    return RefLocation +
           RefRotation.RotateVector(MirrorVector(Local, static_cast<int32>(BoneConfig.MirrorAxis)));
}

FQuat UQTVMirrorAnimationMirrorTable::MirrorRotationToOtherPose(
    const FQuat& SourceRotation, const FQuat& SourceRefRotation, const FQuat& TargetRefRotation,
    const FQTVMirrorAnimationDoubleBoneConfig& BoneConfig) const
{
    const int32 Axis = ResolvePairAxis(BoneConfig.RotationMirrorAxis, RotationMirrorAxis);
    const FQuat Delta = Conjugate(SourceRefRotation) * SourceRotation;
    // The source's mirrored turn is applied to the target's reference, which keeps the target
    // bone's own rest orientation.
    return TargetRefRotation * MirrorQuat(Delta, Axis);
}

FVector UQTVMirrorAnimationMirrorTable::MirrorLocationToOtherPose(
    const FVector& SourceLocation, const FVector& SourceRefLocation, const FQuat& SourceRefRotation,
    const FVector& TargetRefLocation, const FQuat& TargetRefRotation,
    const FQTVMirrorAnimationDoubleBoneConfig& BoneConfig) const
{
    (void)SourceRefRotation;
    (void)TargetRefRotation;
    const int32 Axis = ResolvePairAxis(BoneConfig.LocationMirrorAxis, LocationMirrorAxis);
    // Unlike MirrorLocation, the offset is flipped along the axes the locations are given in,
    // without turning it into a reference frame. With axis X, a source at (5, 1, 0) whose
    // reference is (4, 0, 0) has the offset (1, 1, 0); flipped to (-1, 1, 0) and added to a target
    // reference of (-4, 0, 0), it gives (-5, 1, 0).
    return TargetRefLocation + MirrorVector(SourceLocation - SourceRefLocation, Axis);
}
