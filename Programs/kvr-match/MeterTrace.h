// The match account's meter lines: super bars, the transform meter, rings and the changes of form.
#pragma once

#include <string>

class AKVRPawn;

/** What of a fighter's meters and form is worth a line when it changes. */
struct FMeterTraceState
{
    /** The live pawn object: the normal form or its transformed twin. */
    const AKVRPawn* Form = nullptr;
    bool bTransformedForm = false;
    int SuperBars = 0;
    /** The transform meter's band: 0 below ready, 1 ready to transform, 2 full. */
    int TransformBand = 0;
    int Rings = 0;
    /** A burst fighter in its burst (which changes no pawn). */
    bool bBursting = false;

    static FMeterTraceState Of(const AKVRPawn& Fighter);
};

/** Lines for what changed between Before and After: a change of form or a burst, super bars, the transform
 * meter reaching or leaving readiness and a full meter, and the ring count. Empty when nothing did. */
std::string DescribeMeterChanges(int Frame, const char* Label, const FMeterTraceState& Before,
                                 const FMeterTraceState& After);

/** One sample of a fighter's meters: health, super meter with bars, transform meter and rings. */
std::string DescribeMeters(const AKVRPawn& Fighter);
