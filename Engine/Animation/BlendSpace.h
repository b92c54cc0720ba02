// UBlendSpace: sequences placed on a 2D grid, blended by the input's position among them.
#pragma once

#include "Animation/AnimationAsset.h"

class FCompactPose;
class UAnimSequence;

/** One axis of a blend space: its range and how many cells the grid has along it. */
struct FBlendParameter
{
    USTRUCT_BODY(FBlendParameter)

    FString DisplayName = "None";
    float Min = 0.f;
    float Max = 100.f;
    int32 GridNum = 4;

    bool operator==(const FBlendParameter&) const = default;
};

/** A sequence at a point of the blend space (snapped to the nearest grid point). */
struct FBlendSample
{
    USTRUCT_BODY(FBlendSample)

    UAnimSequence* Animation = nullptr;
    FVector SampleValue = FVector::ZeroVector;

    bool operator==(const FBlendSample&) const = default;
};

/** A sample and its weight for one input. */
struct FBlendSampleWeight
{
    int32 SampleIndex = INDEX_NONE;
    float Weight = 0.f;
};

/** The samples of one input: at most the four corners of its grid cell. */
struct FBlendSampleWeights
{
    static constexpr int32 MaxSamples = 4;
    FBlendSampleWeight Samples[MaxSamples];
    int32 Num = 0;
};

/**
 * Samples play in step at one normalised time; the input's weights are the bilinear weights of the four
 * grid points around it (corners without a sample are left out and the rest renormalised). Its length is the
 * weighted length of those samples. Not a sequence: no montage, rate or end event; notifies come from the
 * sample with the highest weight.
 */
class UBlendSpaceBase : public UAnimationAsset
{
    UCLASS_BODY(UBlendSpaceBase, UAnimationAsset)

    /** X then Y. */
    TArray<FBlendParameter> BlendParameters;
    TArray<FBlendSample> SampleData;

    /** The weighted samples of Input (clamped to the axes' ranges). */
    void GetSamplesFromBlendInput(const FVector& Input, FBlendSampleWeights& OutWeights) const;
    /** The weighted length of Input's samples. */
    float GetPlayLength(const FVector& Input) const;
    /** The length at the origin of the axes (clamped into them). */
    float GetPlayLength() const override { return GetPlayLength(FVector::ZeroVector); }
    /** The sample whose notifies play for Input (the first of the highest weight); INDEX_NONE without any. */
    int32 GetNotifySampleIndex(const FVector& Input) const;
    /** Blends Input's samples at NormalizedTime into OutPose, using Scratch (same bone container) per sample.
     */
    void GetBlendedPose(FCompactPose& OutPose, FCompactPose& Scratch, const FVector& Input,
                        float NormalizedTime) const;
    /** Re-snaps the samples to the grid after editing them in code. */
    void InvalidateGrid();

    void PostLoad() override;

private:
    /** The grid point of a sample value (clamped to the axes). */
    void GetGridCoordinates(const FVector& Value, int32& OutX, int32& OutY) const;
    const FBlendParameter& GetAxis(int32 Axis) const;
    void BuildGrid(bool bReport) const;

    mutable TArray<int32> GridSamples;
    mutable bool bGridBuilt = false;
};

/** The 2D blend space. */
class UBlendSpace : public UBlendSpaceBase
{
    UCLASS_BODY(UBlendSpace, UBlendSpaceBase)
};
