// Shared animation types: playback modes, root-motion modes and sums, alpha blends and notify events.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UAnimNotify;
class UAnimNotifyState;

DECLARE_LOG_CATEGORY_EXTERN(LogAnimation, Log, All)

/** How a skeletal mesh component gets its animation instance. */
enum class EAnimationMode : uint8
{
    /** An instance of the component's AnimClass. */
    AnimationBlueprint,
    /** A plain single-node instance that plays one asset. */
    AnimationSingleNode,
    /** Whatever instance code put into AnimScriptInstance. */
    AnimationCustomMode,
};
DECLARE_UENUM(EAnimationMode)

/** Which played assets give their root bone's motion to the owner instead of moving the root in the pose. */
enum class ERootMotionMode : uint8
{
    /** The root moves in the pose; nothing is extracted. */
    NoRootMotionExtraction,
    /** Extracted and thrown away: the root stays at its reference translation. */
    IgnoreRootMotion,
    /** Extracted from every asset that enables root motion. */
    RootMotionFromEverything,
    /** Extracted only from montages that enable root motion. */
    RootMotionFromMontagesOnly,
};
DECLARE_UENUM(ERootMotionMode)

/** What Montage_Play returns: the montage's length, or the time one pass takes at the given rate. */
enum class EMontagePlayReturnType : uint8
{
    MontageLength,
    Duration,
};
DECLARE_UENUM(EMontagePlayReturnType)

/** The shape of a blend's weight over its time. */
enum class EAlphaBlendOption : uint8
{
    Linear,
    Cubic,
    HermiteCubic,
    Sinusoidal,
};
DECLARE_UENUM(EAlphaBlendOption)

/** A blend over a time. A single asset plays per instance, so only a montage's blend-out time has an effect:
 *  it places the natural blend-out (see UAnimMontage). */
struct FAlphaBlend
{
    USTRUCT_BODY(FAlphaBlend)

    FAlphaBlend() = default;
    explicit FAlphaBlend(float NewBlendTime) : BlendTime(NewBlendTime) {}

    /** Seconds. */
    float BlendTime = 0.2f;
    EAlphaBlendOption BlendOption = EAlphaBlendOption::Linear;

    float GetBlendTime() const { return BlendTime; }
    void SetBlendTime(float InBlendTime) { BlendTime = FMath::Max(InBlendTime, 0.f); }
    bool operator==(const FAlphaBlend&) const = default;
};

/** Root motion summed over one or more advances, in the mesh's local, unscaled space. */
struct FRootMotionMovementParams
{
    USTRUCT_BODY(FRootMotionMovementParams)

    bool bHasRootMotion = false;
    float BlendWeight = 0.f;
    FTransform RootMotionTransform;

    /** Adds a translation (the only part of the root's motion that is extracted). */
    void Accumulate(const FVector& DeltaTranslation);
    void Clear();
    const FTransform& GetRootMotionTransform() const { return RootMotionTransform; }
};

/** One authored notify of an animation asset: a point (Notify) or a window (NotifyStateClass, Duration). */
struct FAnimNotifyEvent
{
    USTRUCT_BODY(FAnimNotifyEvent)

    FName NotifyName;
    /** Seconds into the asset that holds the event. */
    float TriggerTime = 0.f;
    /** Seconds, for a window. */
    float Duration = 0.f;
    /** The point notify object, owned by the asset and shared by every mesh that plays it. */
    UAnimNotify* Notify = nullptr;
    /** The window notify object, owned by the asset and shared by every mesh that plays it. */
    UAnimNotifyState* NotifyStateClass = nullptr;

    float GetTriggerTime() const { return TriggerTime; }
    /** The window's length; 0 for a point. */
    float GetDuration() const { return NotifyStateClass ? Duration : 0.f; }
    float GetEndTriggerTime() const { return TriggerTime + GetDuration(); }
    bool IsState() const { return NotifyStateClass != nullptr; }
    bool operator==(const FAnimNotifyEvent&) const = default;
};
