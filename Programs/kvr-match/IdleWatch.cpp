// The match account's idle stretch: frames of play in which both fighters look exactly as a frame before.
#include "kvr-match/IdleWatch.h"

#include "Core/Misc/FixedStep.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

#include <cstdio>

// Reduces each fighter to a handful of values and finds the longest run of in-play frames in which
// neither fighter's values changed. Each observation is compared with the one stored by the call
// before, so the calls must follow the frames in order; the result is then written out as text.
FActivity FActivity::Of(const AKVRPawn& Fighter)
{
    FActivity Activity;
    const FVector Location = Fighter.GetActorLocation();
    Activity.X = Location.X;
    Activity.Z = Location.Z;
    Activity.bFacingRight = Fighter.MovementComponent && Fighter.MovementComponent->bIsFacingRight;
    Activity.State = Fighter.PawnState;
    Activity.Animation = Fighter.CurrentAnimation;
    return Activity;
}

void FIdleWatch::Observe(int Frame, const FActivity& First, const FActivity& Second, bool bInPlay)
{
    // The comparison is exact, floats included, so even a tiny drift in position ends a stretch.
    const bool bIdle = bInPlay && bHasBefore && First == Before[0] && Second == Before[1];
    Before[0] = First;
    Before[1] = Second;
    bHasBefore = true;
    if (!bIdle)
    {
        Current = 0;
        return;
    }
    if (Current == 0)
    {
        CurrentStart = Frame;
    }
    ++Current;
    // Strictly greater: of two stretches of equal length, the earlier one keeps its place and its
    // start frame.
    if (Current > Longest)
    {
        Longest = Current;
        LongestStart = CurrentStart;
    }
}

std::string FIdleWatch::Describe() const
{
    char Line[192];
    if (Longest == 0)
    {
        std::snprintf(Line, sizeof(Line), "  longest idle stretch: 0 frames\n");
    }
    else
    {
        std::snprintf(Line, sizeof(Line), "  longest idle stretch: %d frames (%.2f s) from frame %d\n",
                      Longest, static_cast<float>(Longest) / static_cast<float>(FixedFramesPerSecond),
                      LongestStart);
    }
    return std::string("Idle (frames of play in which no fighter moved, turned, or changed state or "
                       "animation)\n") +
           Line + "\n";
}
