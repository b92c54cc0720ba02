// UAnimSequenceBase: frames, the default pose and the validation of notify events.
#include "Animation/AnimSequenceBase.h"

#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimationContent.h"
#include "Animation/BonePose.h"

// Supplies what animation assets share: reflected properties, fallbacks for an asset without keys,
// and the correction of loaded values. The fallbacks are the reference pose, no root movement and
// a frame count derived from the length. PostLoad repairs the length and rate, but leaves the
// notifies alone; a subclass calls ValidateNotifies itself once its length is settled, as the
// events are clamped to it.
IMPLEMENT_CLASS(UAnimSequenceBase, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
    REFLECT_PROPERTY(Notifies);
    REFLECT_PROPERTY(SequenceLength);
    REFLECT_PROPERTY(RateScale);
    REFLECT_PROPERTY(bEnableRootMotion);
    REFLECT_FUNCTION(GetPlayLength, FUNC_BlueprintCallable | FUNC_BlueprintPure);
    REFLECT_FUNCTION(GetNumberOfFrames, FUNC_BlueprintCallable | FUNC_BlueprintPure);
}

namespace
{
/** Frames per second of the frame count of assets without keys of their own. */
constexpr float DefaultFramesPerSecond = 30.f;
/** How far a window may reach past the end before it is reported (rounding in authoring tools). */
constexpr float NotifyEndToleranceSeconds = 1e-4f;
} // namespace

int32 UAnimSequenceBase::GetNumberOfFrames() const
{
    // The extra one counts the frame at time 0: 0.5 s gives 15 + 1 = 16 frames, and a zero length
    // gives 1.
    return FMath::RoundToInt(SequenceLength * DefaultFramesPerSecond) + 1;
}

void UAnimSequenceBase::GetAnimationPose(FCompactPose& OutPose, float Time) const
{
    (void)Time;
    OutPose.ResetToRefPose();
}

FVector UAnimSequenceBase::ExtractRootMotion(float StartTime, float EndTime,
                                             const FBoneContainer& Bones) const
{
    (void)StartTime;
    (void)EndTime;
    (void)Bones;
    return FVector::ZeroVector;
}

void UAnimSequenceBase::PostLoad()
{
    Super::PostLoad();
    // The finite test is needed besides the comparison, because NaN < 0 is false.
    if (!FMath::IsFinite(SequenceLength) || SequenceLength < 0.f)
    {
        AnimationContent::ReportError(this, "SequenceLength",
                                      "the length must be a number of seconds, 0 or more");
        SequenceLength = 0.f;
    }
    // Zero and negative rates are accepted; only NaN and infinities are replaced.
    if (!FMath::IsFinite(RateScale))
    {
        AnimationContent::ReportError(this, "RateScale", "the rate scale must be a finite number");
        RateScale = 1.f;
    }
}

void UAnimSequenceBase::ValidateNotifies()
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    const float Length = GetPlayLength();
    for (int32 Index = 0; Index < Notifies.Num(); ++Index)
    {
        FAnimNotifyEvent& Event = Notifies[Index];
        const FString Key = IndexKey("Notifies", Index);
        // An event with neither stays in the array, so the indices of the others don't shift;
        // FAnimNotifyCollector skips it.
        if (!Event.Notify && !Event.NotifyStateClass)
        {
            ReportError(this, Key, "the event has neither a Notify nor a NotifyStateClass");
        }
        else if (Event.Notify && Event.NotifyStateClass)
        {
            ReportError(this, Key, "the event has both a Notify and a NotifyStateClass; the window is kept");
            Event.Notify = nullptr;
        }
        // The time is corrected before the duration, because the window's end below is computed
        // from it.
        if (!FMath::IsFinite(Event.TriggerTime) || Event.TriggerTime < 0.f)
        {
            ReportError(this, Key + ".TriggerTime", "negative or not finite; 0 is used");
            Event.TriggerTime = 0.f;
        }
        else if (Event.TriggerTime > Length)
        {
            ReportError(
                this, Key + ".TriggerTime",
                FString::Printf("%g is past the end of the animation (%g s)", Event.TriggerTime, Length));
            Event.TriggerTime = Length;
        }
        if (!FMath::IsFinite(Event.Duration) || Event.Duration < 0.f)
        {
            ReportError(this, Key + ".Duration", "negative or not finite; 0 is used");
            Event.Duration = 0.f;
        }
        else if (Event.NotifyStateClass &&
                 Event.TriggerTime + Event.Duration > Length + NotifyEndToleranceSeconds)
        {
            // With a length of 2 s, a window starting at 1.5 for 0.8 s would end at 2.3 and is cut
            // to 0.5 s. One whose start was clamped to the end is left with no length, and the
            // collector then treats it as a point in time. An overrun within the tolerance is left
            // as authored.
            ReportError(this, Key + ".Duration",
                        FString::Printf("the window ends at %g, past the end of the animation (%g s)",
                                        Event.TriggerTime + Event.Duration, Length));
            Event.Duration = Length - Event.TriggerTime;
        }
    }
}
