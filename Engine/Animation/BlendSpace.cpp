// UBlendSpace: the sample grid, bilinear weights and blended poses.
#include "Animation/BlendSpace.h"

#include "Animation/AnimSequence.h"
#include "Animation/AnimationContent.h"
#include "Animation/BonePose.h"

// Blends sequences placed on a 2D grid by where an input falls among them. BuildGrid snaps the
// samples to grid points and stores their indices in GridSamples; GetSamplesFromBlendInput turns
// an input into at most four weighted samples, on which the length, notify and pose queries are
// based. The grid is built in PostLoad, or by the first query that finds it not built. Code that
// edits axes or samples afterwards has to call InvalidateGrid, or queries go on using the old
// grid.
IMPLEMENT_STRUCT(FBlendParameter, "/Script/Engine")
{
    REFLECT_PROPERTY(DisplayName);
    REFLECT_PROPERTY(Min);
    REFLECT_PROPERTY(Max);
    REFLECT_PROPERTY(GridNum);
}

IMPLEMENT_STRUCT(FBlendSample, "/Script/Engine")
{
    REFLECT_PROPERTY(Animation);
    REFLECT_PROPERTY(SampleValue);
}

IMPLEMENT_CLASS(UBlendSpaceBase, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
    REFLECT_PROPERTY(BlendParameters);
    REFLECT_PROPERTY(SampleData);
}

IMPLEMENT_CLASS(UBlendSpace, "/Script/Engine") {}

namespace
{
/** The axes a 2D blend space has. */
constexpr int32 NumAxes = 2;

// Stands in for an axis missing from BlendParameters. Its range is empty, so every value maps to
// cell position 0 and samples land on the first of its two grid points.
const FBlendParameter& DegenerateAxis()
{
    static const FBlendParameter Axis{"None", 0.f, 0.f, 1};
    return Axis;
}

/** Where Value lies along Axis, in cells: 0 at Min, GridNum at Max. */
float CellPosition(const FBlendParameter& Axis, float Value)
{
    const float Range = Axis.Max - Axis.Min;
    // An empty range would divide by zero, and a non-finite value must not reach the rounding to
    // grid indices.
    if (Range <= 0.f || !FMath::IsFinite(Value))
    {
        return 0.f;
    }
    const float Clamped = FMath::Clamp(Value, Axis.Min, Axis.Max);
    // With Min -100, Max 100 and GridNum 4, a value of 50 gives 150 / 200 * 4 = 3, and 250 is
    // clamped to give 4.
    return (Clamped - Axis.Min) / Range * static_cast<float>(FMath::Max(Axis.GridNum, 1));
}

int32 GridPoints(const FBlendParameter& Axis)
{
    // A row of cells has a point at both ends, so 4 cells give 5 points. There are at least two,
    // which the corner lookup needs for its X0 + 1 and Y0 + 1.
    return FMath::Max(Axis.GridNum, 1) + 1;
}
} // namespace

const FBlendParameter& UBlendSpaceBase::GetAxis(int32 Axis) const
{
    return BlendParameters.IsValidIndex(Axis) ? BlendParameters[Axis] : DegenerateAxis();
}

void UBlendSpaceBase::GetGridCoordinates(const FVector& Value, int32& OutX, int32& OutY) const
{
    // Rounding picks the nearest point: on an axis from 0 to 100 with 4 cells, 30 lies at 1.2 and
    // snaps to point 1, the value 25.
    OutX = FMath::Clamp(FMath::RoundToInt(CellPosition(GetAxis(0), Value.X)), 0, GridPoints(GetAxis(0)) - 1);
    OutY = FMath::Clamp(FMath::RoundToInt(CellPosition(GetAxis(1), Value.Y)), 0, GridPoints(GetAxis(1)) - 1);
}

// Only clears the flag; the rebuild waits for the next query, so several edits in a row cost one
// build.
void UBlendSpaceBase::InvalidateGrid()
{
    bGridBuilt = false;
}

// Gives each grid point the index of its sample in SampleData, or INDEX_NONE. A build on demand
// skips the same samples as the one in PostLoad, but without reporting them.
void UBlendSpaceBase::BuildGrid(bool bReport) const
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    bGridBuilt = true;
    const int32 PointsX = GridPoints(GetAxis(0));
    GridSamples.Init(INDEX_NONE, PointsX * GridPoints(GetAxis(1)));
    for (int32 Index = 0; Index < SampleData.Num(); ++Index)
    {
        const FBlendSample& Sample = SampleData[Index];
        // A sample without a sequence stays out of the grid, which is why the length and pose
        // queries use Animation without a null check.
        if (!Sample.Animation)
        {
            if (bReport)
            {
                ReportError(this, IndexKey("SampleData", Index) + ".Animation", "a sample needs a sequence");
            }
            continue;
        }
        int32 X = 0;
        int32 Y = 0;
        GetGridCoordinates(Sample.SampleValue, X, Y);
        // Points are stored row by row along X: with 5 points per row, point (2, 1) is slot 7.
        int32& Slot = GridSamples[Y * PointsX + X];
        // A point holds one sample, so the earlier one in SampleData keeps it.
        if (Slot != INDEX_NONE)
        {
            if (bReport)
            {
                ReportError(this, IndexKey("SampleData", Index) + ".SampleValue",
                            FString::Printf("grid point (%d, %d) already has sample %d; this one is ignored",
                                            X, Y, Slot));
            }
            continue;
        }
        Slot = Index;
    }
}

// Leaves OutWeights.Num at 0 when the grid holds no sample, which callers have to handle;
// otherwise the weights sum to 1 apart from rounding.
void UBlendSpaceBase::GetSamplesFromBlendInput(const FVector& Input, FBlendSampleWeights& OutWeights) const
{
    if (!bGridBuilt)
    {
        BuildGrid(false);
    }
    OutWeights.Num = 0;
    const FBlendParameter& AxisX = GetAxis(0);
    const FBlendParameter& AxisY = GetAxis(1);
    const int32 PointsX = GridPoints(AxisX);
    const float CellX = CellPosition(AxisX, Input.X);
    const float CellY = CellPosition(AxisY, Input.Y);
    // At the upper end of an axis the cell position equals the number of cells, so the index is
    // held to the last cell. With 5 points, position 4 gives cell 3 and alpha 1: the full weight
    // falls on point 4 and no corner lies outside the grid.
    const int32 X0 = FMath::Min(FMath::FloorToInt(CellX), PointsX - 2);
    const int32 Y0 = FMath::Min(FMath::FloorToInt(CellY), GridPoints(AxisY) - 2);
    const float AlphaX = CellX - static_cast<float>(X0);
    const float AlphaY = CellY - static_cast<float>(Y0);
    const int32 CornerX[] = {X0, X0 + 1, X0, X0 + 1};
    const int32 CornerY[] = {Y0, Y0, Y0 + 1, Y0 + 1};
    // In the order of CornerX and CornerY: alphas of 0.25 and 0.5 give 0.375, 0.125, 0.375 and
    // 0.125.
    const float CornerWeight[] = {(1.f - AlphaX) * (1.f - AlphaY), AlphaX * (1.f - AlphaY),
                                  (1.f - AlphaX) * AlphaY, AlphaX * AlphaY};
    float Total = 0.f;
    for (int32 Corner = 0; Corner < FBlendSampleWeights::MaxSamples; ++Corner)
    {
        const int32 Sample = GridSamples[CornerY[Corner] * PointsX + CornerX[Corner]];
        // Skipping zero weights keeps Total above 0 whenever a sample was taken, so the division
        // below is defined.
        if (Sample != INDEX_NONE && CornerWeight[Corner] > 0.f)
        {
            OutWeights.Samples[OutWeights.Num++] = FBlendSampleWeight{Sample, CornerWeight[Corner]};
            Total += CornerWeight[Corner];
        }
    }
    if (OutWeights.Num == 0)
    {
        // No sample at the cell's corners: the nearest grid sample plays alone.
        float Best = MAX_flt;
        // Distances are in cells, not axis units, so an axis with a wide range does not outweigh
        // the other. On a tie the lower point index stays.
        for (int32 Point = 0; Point < GridSamples.Num(); ++Point)
        {
            const float Distance = FMath::Square(static_cast<float>(Point % PointsX) - CellX) +
                                   FMath::Square(static_cast<float>(Point / PointsX) - CellY);
            if (GridSamples[Point] != INDEX_NONE && Distance < Best)
            {
                Best = Distance;
                OutWeights.Samples[0] = FBlendSampleWeight{GridSamples[Point], 1.f};
                OutWeights.Num = 1;
            }
        }
        return;
    }
    for (int32 Index = 0; Index < OutWeights.Num; ++Index)
    {
        // If only corners of 0.375 and 0.125 have samples, Total is 0.5 and the weights become
        // 0.75 and 0.25.
        OutWeights.Samples[Index].Weight /= Total;
    }
}

float UBlendSpaceBase::GetPlayLength(const FVector& Input) const
{
    FBlendSampleWeights Weights;
    GetSamplesFromBlendInput(Input, Weights);
    float Length = 0.f;
    for (int32 Index = 0; Index < Weights.Num; ++Index)
    {
        const FBlendSampleWeight& Sample = Weights.Samples[Index];
        // Lengths of 2 and 4 seconds at weights 0.75 and 0.25 give 2.5.
        Length += Sample.Weight * SampleData[Sample.SampleIndex].Animation->GetPlayLength();
    }
    return Length;
}

int32 UBlendSpaceBase::GetNotifySampleIndex(const FVector& Input) const
{
    FBlendSampleWeights Weights;
    GetSamplesFromBlendInput(Input, Weights);
    int32 Best = INDEX_NONE;
    float BestWeight = -1.f;
    for (int32 Index = 0; Index < Weights.Num; ++Index)
    {
        const FBlendSampleWeight& Sample = Weights.Samples[Index];
        // Equal weights go to the lower SampleData index, so the order of the corners does not
        // decide which notifies play.
        if (Sample.Weight > BestWeight || (Sample.Weight == BestWeight && Sample.SampleIndex < Best))
        {
            Best = Sample.SampleIndex;
            BestWeight = Sample.Weight;
        }
    }
    return Best;
}

// Sums the weighted sample poses bone by bone, then normalises the rotations. Scratch is
// overwritten for each sample, so it must be a different pose from OutPose and already sized.
void UBlendSpaceBase::GetBlendedPose(FCompactPose& OutPose, FCompactPose& Scratch, const FVector& Input,
                                     float NormalizedTime) const
{
    FBlendSampleWeights Weights;
    GetSamplesFromBlendInput(Input, Weights);
    // Sizes OutPose and gives a valid result for an input without samples, or for bones that a
    // shorter sample pose does not reach.
    OutPose.ResetToRefPose();
    if (Weights.Num == 0)
    {
        return;
    }
    TArray<FTransform>& Out = OutPose.GetMutableBones();
    for (int32 SampleIndex = 0; SampleIndex < Weights.Num; ++SampleIndex)
    {
        const FBlendSampleWeight& Sample = Weights.Samples[SampleIndex];
        const UAnimSequence* Animation = SampleData[Sample.SampleIndex].Animation;
        // Each sample is read at the same fraction of its own length: at 0.5 a 2 second sequence
        // is read at 1 and a 4 second one at 2.
        Animation->GetAnimationPose(Scratch, NormalizedTime * Animation->GetPlayLength());
        const TArray<FTransform>& Pose = Scratch.GetBones();
        const int32 NumBones = FMath::Min(Out.Num(), Pose.Num());
        for (int32 Bone = 0; Bone < NumBones; ++Bone)
        {
            FTransform& Target = Out[Bone];
            const FTransform& Source = Pose[Bone];
            // The first sample replaces the reference pose; adding to it would count the reference
            // pose in the blend with full weight.
            if (SampleIndex == 0)
            {
                Target.Translation = Source.Translation * Sample.Weight;
                Target.Rotation = Source.Rotation * Sample.Weight;
                Target.Scale3D = Source.Scale3D * Sample.Weight;
                continue;
            }
            // Quaternions on opposite hemispheres cancel out when summed, so each joins the first's side.
            const float Sign = (Target.Rotation | Source.Rotation) < 0.f ? -1.f : 1.f;
            Target.Translation += Source.Translation * Sample.Weight;
            Target.Rotation += Source.Rotation * (Sample.Weight * Sign);
            Target.Scale3D += Source.Scale3D * Sample.Weight;
        }
    }
    // A weighted sum of different unit quaternions is in general no longer of unit length.
    OutPose.NormalizeRotations();
}

// Repairs the axes first, because both the range check of the samples and the grid build read
// them.
void UBlendSpaceBase::PostLoad()
{
    using AnimationContent::IndexKey;
    using AnimationContent::ReportError;
    Super::PostLoad();
    if (BlendParameters.Num() != NumAxes)
    {
        ReportError(this, "BlendParameters",
                    FString::Printf("a 2D blend space has %d axes, not %d", NumAxes, BlendParameters.Num()));
    }
    for (int32 Axis = 0; Axis < BlendParameters.Num(); ++Axis)
    {
        FBlendParameter& Parameter = BlendParameters[Axis];
        if (!(Parameter.Max > Parameter.Min))
        {
            ReportError(this, IndexKey("BlendParameters", Axis), "Max must be above Min");
            // With an empty range the axis stops steering the blend: CellPosition gives 0 for
            // every value on it.
            Parameter.Max = Parameter.Min;
        }
        if (Parameter.GridNum < 1)
        {
            ReportError(this, IndexKey("BlendParameters", Axis) + ".GridNum",
                        "an axis has at least one cell");
            Parameter.GridNum = 1;
        }
    }
    for (int32 Index = 0; Index < SampleData.Num(); ++Index)
    {
        const FVector& Value = SampleData[Index].SampleValue;
        // The value itself is not changed; the grid build clamps it, so 120 on an axis from 0 to
        // 100 lands on the last point.
        if (Value.X < GetAxis(0).Min || Value.X > GetAxis(0).Max || Value.Y < GetAxis(1).Min ||
            Value.Y > GetAxis(1).Max)
        {
            ReportError(this, IndexKey("SampleData", Index) + ".SampleValue",
                        "outside the axes' ranges; the nearest grid point is used");
        }
    }
    BuildGrid(true);
}
