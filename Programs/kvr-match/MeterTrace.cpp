// The match account's meter lines.
#include "kvr-match/MeterTrace.h"

#include "KelvaranMaster/KVRPawn_Burst.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"

#include <cstdio>

namespace
{
// Reports a fighter's meters as text by comparing snapshots instead of hooking into the game. A
// snapshot reduces the pawn to coarse values such as whole super bars and a transform band, so
// small gains within a bar or band produce no line. The comparison then writes one line per
// difference, treating a change of pawn object as a change of form. A separate one-line sample
// prints the exact values.
int TransformBandOf(int Points)
{
    if (Points >= AKVRPawn::MaxTransformPoints)
    {
        return 2;
    }
    return Points >= AKVRPawn::TransformReadyPoints ? 1 : 0;
}

// Indexed by the result of TransformBandOf, so the order has to follow bands 0, 1 and 2.
const char* const TransformBandNames[] = {"below ready", "ready to transform", "full"};

std::string Prefix(int Frame, const char* Label)
{
    return "  frame " + std::to_string(Frame) + ": " + Label + " ";
}
} // namespace

FMeterTraceState FMeterTraceState::Of(const AKVRPawn& Fighter)
{
    FMeterTraceState State;
    // The address is kept, not a copy: the pawn has to be alive when DescribeMeterChanges reads
    // the class name of the After state. Before's pointer is only compared.
    State.Form = &Fighter;
    State.bTransformedForm = Cast<AKVRPawn_Transformed>(&Fighter) != nullptr;
    State.SuperBars = Fighter.GetSuperLevel();
    State.TransformBand = TransformBandOf(Fighter.Transform);
    State.Rings = Fighter.Rings;
    State.bBursting = Cast<AKVRPawn_Burst>(&Fighter) && Fighter.IsTransforming();
    return State;
}

std::string DescribeMeterChanges(int Frame, const char* Label, const FMeterTraceState& Before,
                                 const FMeterTraceState& After)
{
    std::string Lines;
    // A default-constructed Before has a null Form, so comparing it with a real fighter counts as
    // a change of form; take the first Before from Of as well.
    const bool bNewForm = Before.Form != After.Form;
    if (bNewForm && After.Form)
    {
        Lines +=
            Prefix(Frame, Label) +
            (After.bTransformedForm ? "transforms into " + After.Form->GetClass()->GetName().ToStdString()
                                    : std::string("returns to its normal form")) +
            "\n";
    }
    // Only the start of a burst is written, and not in the frame the pawn changes, which already
    // has its form line.
    if (!bNewForm && After.bBursting && !Before.bBursting)
    {
        Lines += Prefix(Frame, Label) + "bursts\n";
    }
    if (Before.SuperBars != After.SuperBars)
    {
        Lines += Prefix(Frame, Label) + "super meter " + std::to_string(Before.SuperBars) + " -> " +
                 std::to_string(After.SuperBars) + " bars\n";
    }
    // Only the band reached is named: a jump from 0 to 2 between snapshots writes "full" alone,
    // and a drop from 2 to 1 writes "ready to transform".
    if (Before.TransformBand != After.TransformBand)
    {
        Lines += Prefix(Frame, Label) + "transform meter " + TransformBandNames[After.TransformBand] + "\n";
    }
    // Each form keeps its own rings: a change of form is no ring change.
    if (!bNewForm && Before.Rings != After.Rings)
    {
        Lines += Prefix(Frame, Label) + "rings " + std::to_string(Before.Rings) + " -> " +
                 std::to_string(After.Rings) + "\n";
    }
    return Lines;
}

std::string DescribeMeters(const AKVRPawn& Fighter)
{
    // Five 32-bit numbers of up to 11 characters, 43 characters of fixed text, ", transformed" and
    // the terminator come to 112, so 160 holds the longest line; snprintf would cut off anything
    // longer.
    char Buffer[160];
    std::snprintf(Buffer, sizeof(Buffer), "health %d, super %d (%d bars), transform %d, rings %d%s",
                  Fighter.Health, Fighter.SuperPts, Fighter.GetSuperLevel(), Fighter.Transform, Fighter.Rings,
                  Cast<AKVRPawn_Transformed>(&Fighter) ? ", transformed" : "");
    return Buffer;
}
