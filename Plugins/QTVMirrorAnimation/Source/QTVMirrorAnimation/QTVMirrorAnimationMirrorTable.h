// The mirror table: how one skeleton's poses are mirrored, bone by bone, and the four mirror operations.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimSequence;
class USkeleton;

/** A bone-local axis. */
enum class EQTVMirrorAnimationAxis : uint8
{
    AxisX,
    AxisY,
    AxisZ,
};
DECLARE_UENUM(EQTVMirrorAnimationAxis)

/** A bone-local axis, or none (a bone pair then uses the table's axis of the same kind). */
enum class EQTVMirrorAnimationAxisWithNull : uint8
{
    AxisNull,
    AxisX,
    AxisY,
    AxisZ,
};
DECLARE_UENUM(EQTVMirrorAnimationAxisWithNull)

/** Two name fragments that tell a left bone from its right counterpart. */
struct FQTVMirrorAnimationBoneKeyword
{
    USTRUCT_BODY(FQTVMirrorAnimationBoneKeyword)

    FQTVMirrorAnimationBoneKeyword() = default;
    FQTVMirrorAnimationBoneKeyword(const FString& InKeywordA, const FString& InKeywordB)
        : KeywordA(InKeywordA), KeywordB(InKeywordB)
    {
    }

    /** Searched first; the left-side fragment in the default pairs. */
    FString KeywordA = "None";
    FString KeywordB = "None";

    bool operator==(const FQTVMirrorAnimationBoneKeyword& Other) const
    {
        return KeywordA.Equals(Other.KeywordA) && KeywordB.Equals(Other.KeywordB);
    }
};

/** One bone mirrored in place across a plane of its reference pose. */
struct FQTVMirrorAnimationSingleBoneConfig
{
    USTRUCT_BODY(FQTVMirrorAnimationSingleBoneConfig)

    FQTVMirrorAnimationSingleBoneConfig() = default;
    FQTVMirrorAnimationSingleBoneConfig(FName InBoneName, EQTVMirrorAnimationAxis InMirrorAxis)
        : BoneName(InBoneName), MirrorAxis(InMirrorAxis)
    {
    }

    FName BoneName;
    EQTVMirrorAnimationAxis MirrorAxis = EQTVMirrorAnimationAxis::AxisX;

    bool operator==(const FQTVMirrorAnimationSingleBoneConfig&) const = default;
};

/** A left/right bone pair whose poses are exchanged and mirrored. */
struct FQTVMirrorAnimationDoubleBoneConfig
{
    USTRUCT_BODY(FQTVMirrorAnimationDoubleBoneConfig)

    FQTVMirrorAnimationDoubleBoneConfig() = default;
    FQTVMirrorAnimationDoubleBoneConfig(FName InBoneAName, FName InBoneBName)
        : BoneAName(InBoneAName), BoneBName(InBoneBName)
    {
    }

    /** The bone whose name carried the keyword that was found. */
    FName BoneAName;
    FName BoneBName;
    EQTVMirrorAnimationAxisWithNull LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisNull;
    EQTVMirrorAnimationAxisWithNull RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisNull;

    bool operator==(const FQTVMirrorAnimationDoubleBoneConfig&) const = default;
};

class UQTVMirrorAnimationMirrorTable : public UObject
{
    UCLASS_BODY(UQTVMirrorAnimationMirrorTable, UObject)

    UQTVMirrorAnimationMirrorTable();

    /** The skeleton the bone lists are generated from. */
    USkeleton* Skeleton = nullptr;
    /** Name fragments for pairing bones, tried in order. */
    TArray<FQTVMirrorAnimationBoneKeyword> BoneKeyword;
    /** Bones mirrored in place, applied in order. */
    TArray<FQTVMirrorAnimationSingleBoneConfig> SingleBoneConfig;
    /** Bone pairs exchanged and mirrored, applied in order. */
    TArray<FQTVMirrorAnimationDoubleBoneConfig> DoubleBoneConfig;
    /** The component-space axis pointing to the character's side. */
    EQTVMirrorAnimationAxis ComponentRightAxis = EQTVMirrorAnimationAxis::AxisX;
    /** Fallback translation axis of pairs whose own axis is AxisNull. */
    EQTVMirrorAnimationAxisWithNull LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisNull;
    /** Fallback rotation axis of pairs whose own axis is AxisNull. */
    EQTVMirrorAnimationAxisWithNull RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisNull;
    /** Single bones also get their translation mirrored. */
    bool MirrorLocationData = true;
    FName FileVersion;

    /** Rebuilds the bone lists from Skeleton, pairing bones by BoneKeyword; false without a skeleton. */
    bool GenerateBoneConfig();
    /**
     * Finds the counterpart of a bone by swapping a keyword fragment of its name. True with both names (the
     * bone's own with the fragment in the table's letter case, and the counterpart's) when both are bones and
     * are not the same bone.
     */
    bool FindCounterpartBones(const FString& BoneName, FString& OutBoneName,
                              FString& OutCounterpartName) const;
    /** Always empty: animations are not mirrored into new assets here. */
    TArray<UAnimSequence*> GetAnimSelection() const;
    FName GetFileVersion() const { return FileVersion; }
    /** Does nothing and returns false. */
    bool MirrorAnimations();

    /** A single bone's rotation mirrored across the chosen axis of its reference orientation. */
    FQuat MirrorRotation(const FQuat& Rotation, const FQuat& RefRotation,
                         const FQTVMirrorAnimationSingleBoneConfig& BoneConfig) const;
    /** A single bone's translation mirrored across the plane through its reference position. */
    FVector MirrorLocation(const FVector& Location, const FVector& RefLocation, const FQuat& RefRotation,
                           const FQTVMirrorAnimationSingleBoneConfig& BoneConfig) const;
    /** The rotation the target bone of a pair takes from the source bone's pose. */
    FQuat MirrorRotationToOtherPose(const FQuat& SourceRotation, const FQuat& SourceRefRotation,
                                    const FQuat& TargetRefRotation,
                                    const FQTVMirrorAnimationDoubleBoneConfig& BoneConfig) const;
    /** The translation the target bone of a pair takes from the source bone's pose (reference rotations
     * unused). */
    FVector MirrorLocationToOtherPose(const FVector& SourceLocation, const FVector& SourceRefLocation,
                                      const FQuat& SourceRefRotation, const FVector& TargetRefLocation,
                                      const FQuat& TargetRefRotation,
                                      const FQTVMirrorAnimationDoubleBoneConfig& BoneConfig) const;

    /** The rotation reflected across the plane perpendicular to a bone-local axis (0 X, 1 Y, 2 Z; else
     * unchanged). */
    static FQuat MirrorQuat(const FQuat& Rotation, int32 Axis);
    /** The vector with the named component negated (0 X, 1 Y, 2 Z; else unchanged). */
    static FVector MirrorVector(const FVector& Vector, int32 Axis);
};
