// FMath's random generator, the draws built on FRand, and the scripted FRand source for tests.
#include "Core/Math/MathUtility.h"

#include "Core/Math/Matrix.h"
#include "Core/Math/Vector.h"

namespace
{
// The C standard's example generator; its state starts at 1 as there.
constexpr uint32 RandMultiplier = 1103515245u;
constexpr uint32 RandIncrement = 12345u;
constexpr float RandMaxAsFloat = 32767.f;

// VRand rejects draws this close to the centre of the ball, whose direction rounding would spoil.
constexpr float VRandMinSizeSquared = KINDA_SMALL_NUMBER;

uint32 RandState = 1u;

// The scripted FRand source and the draw count; one thread, so plain statics.
std::vector<float> ScriptedValues;
SIZE_T NextScriptedIndex = 0;
int64 FRandDrawCount = 0;

bool HasScriptedValue()
{
    return NextScriptedIndex < ScriptedValues.size();
}
} // namespace

int32 FMath::Rand()
{
    RandState = RandState * RandMultiplier + RandIncrement;
    return static_cast<int32>((RandState >> 16) & 0x7FFFu);
}

void FMath::RandInit(const int32 Seed)
{
    RandState = static_cast<uint32>(Seed);
}

void FMath::SRandInit(const int32 Seed)
{
    RandInit(Seed);
}

int32 FMath::GetRandSeed()
{
    return static_cast<int32>(RandState);
}

float FMath::FRand()
{
    ++FRandDrawCount;
    if (HasScriptedValue())
    {
        return ScriptedValues[NextScriptedIndex++];
    }
    return static_cast<float>(Rand() & 0x7FFF) / RandMaxAsFloat;
}

float FMath::FRandRange(const float Min, const float Max)
{
    return Min + (Max - Min) * FRand();
}

float FMath::RandRange(const float Min, const float Max)
{
    return FRandRange(Min, Max);
}

int32 FMath::RandRange(const int32 Min, const int32 Max)
{
    // In 64 bits, so that the full int32 range neither overflows N nor the sum.
    const int64 Count = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
    if (Count <= 0)
    {
        return Min;
    }
    const int64 Offset = FMath::Min<int64>(TruncToInt(FRand() * static_cast<float>(Count)), Count - 1);
    return static_cast<int32>(Min + Offset);
}

int32 FMath::RandHelper(const int32 A)
{
    return A > 0 ? FMath::Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
}

bool FMath::RandBool()
{
    return RandRange(0, 1) == 1;
}

FVector FMath::VRand()
{
    FVector Result;
    float SizeSquared = 0.f;
    do
    {
        Result.X = FRand() * 2.f - 1.f;
        Result.Y = FRand() * 2.f - 1.f;
        Result.Z = FRand() * 2.f - 1.f;
        SizeSquared = Result.SizeSquared();
    } while (SizeSquared > 1.f || SizeSquared < VRandMinSizeSquared);
    return Result * InvSqrt(SizeSquared);
}

FVector FMath::VRandCone(const FVector& Dir, const float HalfAngleRadians)
{
    const FVector Direction = Dir.GetSafeNormal();
    if (!(HalfAngleRadians > 0.f))
    {
        return Direction;
    }
    const float U = FRand();
    const float V = FRand();
    if (Direction.IsZero())
    {
        return FVector::ZeroVector;
    }

    const float HalfAngle = FMath::Min(HalfAngleRadians, PI);
    const float Phi = TWO_PI * U;
    const float CosTheta = 1.f - V * (1.f - Cos(HalfAngle));
    const float SinTheta = Sqrt(FMath::Max(0.f, 1.f - CosTheta * CosTheta));

    // The fixed perpendicular pair: the Y and Z axes of the frame whose X axis is Direction.
    const FMatrix Frame = FRotationMatrix::MakeFromX(Direction);
    const FVector Around =
        Frame.GetScaledAxis(EAxis::Y) * Cos(Phi) + Frame.GetScaledAxis(EAxis::Z) * Sin(Phi);
    return Direction * CosTheta + Around * SinTheta;
}

void FMath::SetScriptedFRand(std::vector<float> Values)
{
    ScriptedValues = std::move(Values);
    NextScriptedIndex = 0;
    FRandDrawCount = 0;
}

void FMath::ClearScriptedFRand()
{
    ScriptedValues.clear();
    NextScriptedIndex = 0;
}

bool FMath::IsFRandScripted()
{
    return HasScriptedValue();
}

int64 FMath::GetFRandDrawCount()
{
    return FRandDrawCount;
}

void FMath::ResetFRandDrawCount()
{
    FRandDrawCount = 0;
}
