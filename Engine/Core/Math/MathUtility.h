// FMath: scalar math, interpolation, segment distances and the program's one random generator.
#pragma once

#include "Core/CoreTypes.h"
#include "Core/Math/MathFwd.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float HALF_PI = 1.57079632679489661f;
inline constexpr float TWO_PI = 6.28318530717958647f;
inline constexpr float INV_PI = 0.31830988618379067f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float BIG_NUMBER = 3.4e+38f;
inline constexpr float MAX_flt = std::numeric_limits<float>::max();

inline constexpr int8 MIN_int8 = std::numeric_limits<int8>::min();
inline constexpr int8 MAX_int8 = std::numeric_limits<int8>::max();
inline constexpr int16 MIN_int16 = std::numeric_limits<int16>::min();
inline constexpr int16 MAX_int16 = std::numeric_limits<int16>::max();
inline constexpr int32 MIN_int32 = std::numeric_limits<int32>::min();
inline constexpr int32 MAX_int32 = std::numeric_limits<int32>::max();
inline constexpr int64 MIN_int64 = std::numeric_limits<int64>::min();
inline constexpr int64 MAX_int64 = std::numeric_limits<int64>::max();
inline constexpr uint8 MAX_uint8 = std::numeric_limits<uint8>::max();
inline constexpr uint16 MAX_uint16 = std::numeric_limits<uint16>::max();
inline constexpr uint32 MAX_uint32 = std::numeric_limits<uint32>::max();
inline constexpr uint64 MAX_uint64 = std::numeric_limits<uint64>::max();

/** How far a quaternion's squared size may stray from 1 and still count as normalised. */
inline constexpr float THRESH_QUAT_NORMALIZED = 0.01f;
/** How far a vector's squared size may stray from 1 and still count as normalised. */
inline constexpr float THRESH_VECTOR_NORMALIZED = 0.01f;

struct FMath
{
    // Rounding to int32: out-of-range results saturate to MIN_int32 / MAX_int32 and NaN gives 0, because
    // callers feed frame predictions and meters whose arguments may be huge or not finite.

    /** The largest integer not above F (-0.5 gives -1). */
    static int32 FloorToInt(const float F) { return SaturateToInt32(std::floor(F)); }
    /** The smallest integer not below F. */
    static int32 CeilToInt(const float F) { return SaturateToInt32(std::ceil(F)); }
    /** F with its fraction dropped (towards zero). */
    static int32 TruncToInt(const float F) { return SaturateToInt32(std::trunc(F)); }
    /** The nearest integer, halves rounding up (2.5 gives 3, -2.5 gives -2). */
    static int32 RoundToInt(const float F) { return SaturateToInt32(RoundHalfUp(F)); }

    static float FloorToFloat(const float F) { return std::floor(F); }
    static float CeilToFloat(const float F) { return std::ceil(F); }
    static float TruncToFloat(const float F) { return std::trunc(F); }
    /** The nearest whole number, halves rounding up. */
    static float RoundToFloat(const float F) { return static_cast<float>(RoundHalfUp(F)); }

    /** X < Lo ? Lo : (X < Hi ? X : Hi); a NaN X gives Hi. */
    template <class T>
    static constexpr T Clamp(const T X, const T Lo, const T Hi)
    {
        return X < Lo ? Lo : (X < Hi ? X : Hi);
    }

    /** A <= B ? A : B, so a tie returns A. */
    template <class T>
    static constexpr T Min(const T A, const T B)
    {
        return A <= B ? A : B;
    }

    /** A >= B ? A : B, so a tie returns A. */
    template <class T>
    static constexpr T Max(const T A, const T B)
    {
        return A >= B ? A : B;
    }

    template <class T>
    static constexpr T Min3(const T A, const T B, const T C)
    {
        return Min(Min(A, B), C);
    }

    template <class T>
    static constexpr T Max3(const T A, const T B, const T C)
    {
        return Max(Max(A, B), C);
    }

    template <class T>
    static constexpr T Abs(const T A)
    {
        return A < T(0) ? -A : A;
    }

    // The float overload also clears the sign of -0 and NaN, which the comparison above cannot.
    static float Abs(const float A) { return std::fabs(A); }

    /** -1, 0 or +1 as A is negative, zero (or NaN) or positive. */
    template <class T>
    static constexpr T Sign(const T A)
    {
        return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0));
    }

    template <class T>
    static constexpr T Square(const T A)
    {
        return A * A;
    }

    static float Sqrt(const float F) { return std::sqrt(F); }
    static float InvSqrt(const float F) { return 1.f / std::sqrt(F); }
    static float Pow(const float A, const float B) { return std::pow(A, B); }
    static float Exp(const float F) { return std::exp(F); }
    static float Loge(const float F) { return std::log(F); }
    static float Sin(const float Radians) { return std::sin(Radians); }
    static float Cos(const float Radians) { return std::cos(Radians); }
    static float Tan(const float Radians) { return std::tan(Radians); }
    static float Atan(const float F) { return std::atan(F); }
    static float Atan2(const float Y, const float X) { return std::atan2(Y, X); }

    // Asin and Acos clamp their argument to [-1, 1]: a dot product of unit vectors may round just past it.
    static float Asin(const float F) { return std::asin(Clamp(F, -1.f, 1.f)); }
    static float Acos(const float F) { return std::acos(Clamp(F, -1.f, 1.f)); }

    static void SinCos(float* const OutSin, float* const OutCos, const float Radians)
    {
        *OutSin = std::sin(Radians);
        *OutCos = std::cos(Radians);
    }

    /** The remainder of X / Y with the sign of X; a Y within SMALL_NUMBER of zero gives 0, not NaN. */
    static float Fmod(const float X, const float Y)
    {
        return std::fabs(Y) <= SMALL_NUMBER ? 0.f : std::fmod(X, Y);
    }

    /** A + Alpha * (B - A); works for any type with those operators (vectors, rotators, colours). */
    template <class T, class U>
    static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + Alpha * (B - A));
    }

    static bool IsNearlyZero(const float Value, const float Tolerance = SMALL_NUMBER)
    {
        return std::fabs(Value) <= Tolerance;
    }

    static bool IsNearlyEqual(const float A, const float B, const float Tolerance = SMALL_NUMBER)
    {
        return std::fabs(A - B) <= Tolerance;
    }

    static bool IsFinite(const float F) { return std::isfinite(F); }
    static bool IsNaN(const float F) { return std::isnan(F); }

    static constexpr float DegreesToRadians(const float Degrees) { return Degrees * (PI / 180.f); }
    static constexpr float RadiansToDegrees(const float Radians) { return Radians * (180.f / PI); }

    // Interpolation towards a target at InterpSpeed per second.

    /** Speed <= 0 gives Target; a remaining distance with square below 1e-4 gives Target; else Current
     *  moves by Clamp(DeltaTime * InterpSpeed, 0, 1) of the way. */
    static float FInterpTo(const float Current, const float Target, const float DeltaTime,
                           const float InterpSpeed)
    {
        if (InterpSpeed <= 0.f)
        {
            return Target;
        }
        const float Dist = Target - Current;
        if (Square(Dist) < KINDA_SMALL_NUMBER)
        {
            return Target;
        }
        return Current + Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
    }

    /** The vector form of FInterpTo: a remaining distance with SizeSquared below 1e-4 snaps to Target. */
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime,
                             float InterpSpeed);

    /** DeltaTime 0 or Current == Target gives Current; Speed <= 0 gives Target; otherwise moves along the
     *  shortest way per axis and returns a normalised rotator, snapping to Target when nearly there. */
    static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, float DeltaTime,
                              float InterpSpeed);

    // Closest points.

    /** The point of segment [StartPoint, EndPoint] nearest to Point. */
    static FVector ClosestPointOnSegment(const FVector& Point, const FVector& StartPoint,
                                         const FVector& EndPoint);
    static float PointDistToSegment(const FVector& Point, const FVector& StartPoint, const FVector& EndPoint);
    static float PointDistToSegmentSquared(const FVector& Point, const FVector& StartPoint,
                                           const FVector& EndPoint);

    /** The closest points OutP1 on [A1, B1] and OutP2 on [A2, B2] (Ericson's method). A zero-length segment
     *  acts as a point; for parallel segments the first point starts at A1 and moves only if the second
     *  one had to be clamped to an end, so two vertical segments give a horizontal OutP1 - OutP2. */
    static void SegmentDistToSegmentSafe(const FVector& A1, const FVector& B1, const FVector& A2,
                                         const FVector& B2, FVector& OutP1, FVector& OutP2);

    // The random generator: one per program, state = state * 1103515245 + 12345 (mod 2^32), the same
    // numbers on every machine. It starts from state 1, as the C standard's example does.

    /** Advances the generator; returns (state >> 16) & 0x7FFF, in [0, 32767]. */
    static int32 Rand();
    /** Seeds the generator: its state becomes Seed. */
    static void RandInit(int32 Seed);
    /** Seeds the same generator as RandInit; there is only one. */
    static void SRandInit(int32 Seed);
    /** The generator's state; RandInit(GetRandSeed()) later resumes the sequence from here. */
    static int32 GetRandSeed();

    /** One draw: (Rand() & 0x7FFF) / 32767, so both 0 and 1 occur. A scripted source comes first. */
    static float FRand();
    /** Min + (Max - Min) * FRand(); one draw. */
    static float FRandRange(float Min, float Max);
    /** The same as FRandRange. */
    static float RandRange(float Min, float Max);
    /** An integer in [Min, Max], both ends included, from one draw: with N = Max - Min + 1 it is
     *  Min + Min(TruncToInt(FRand() * N), N - 1). Max < Min gives Min without a draw. */
    static int32 RandRange(int32 Min, int32 Max);
    /** An integer in [0, A - 1] with one draw; A <= 0 gives 0 without a draw. */
    static int32 RandHelper(int32 A);
    /** RandRange(0, 1) == 1: one draw, true from 0.5 up. */
    static bool RandBool();
    /** A uniformly distributed unit vector: draws X, Y, Z in [-1, 1] until they fall inside the unit ball
     *  (and not almost at its centre), then normalises. Three draws per attempt. */
    static FVector VRand();
    /** A unit vector within HalfAngleRadians of Dir: u = FRand(), then v = FRand(); phi = 2 pi u,
     *  cos theta = 1 - v (1 - cos HalfAngle), about Dir normalised. HalfAngle <= 0 (or NaN) gives Dir
     *  normalised without a draw; a half angle above pi counts as pi; a zero Dir gives the zero vector
     *  after its two draws, so the draw sequence never depends on the direction. */
    static FVector VRandCone(const FVector& Dir, float HalfAngleRadians);

    // Test hook: a scripted FRand source. While values remain, FRand returns them in order, unchanged (even
    // outside [0, 1]), and without advancing the generator; once they run out FRand falls back to the
    // generator, so a caller that loops on draws (VRand) always ends.

    /** Makes FRand return Values in order and restarts the draw count. */
    static void SetScriptedFRand(std::vector<float> Values);
    /** Drops the remaining scripted values; FRand uses the generator again. */
    static void ClearScriptedFRand();
    /** True while scripted values remain. */
    static bool IsFRandScripted();
    /** The number of FRand draws, scripted or not, since the last SetScriptedFRand or ResetFRandDrawCount. */
    static int64 GetFRandDrawCount();
    static void ResetFRandDrawCount();

private:
    // Exact for every float: a double holds any float plus one half without rounding.
    static double RoundHalfUp(const float F) { return std::floor(static_cast<double>(F) + 0.5); }

    static int32 SaturateToInt32(const double Integral)
    {
        if (std::isnan(Integral))
        {
            return 0;
        }
        if (Integral >= 2147483648.0)
        {
            return MAX_int32;
        }
        if (Integral <= -2147483648.0)
        {
            return MIN_int32;
        }
        return static_cast<int32>(Integral);
    }
};

/** Seeds the generator for a scope and puts its previous state back at the end. */
class FScopedRandomSeed
{
public:
    explicit FScopedRandomSeed(const int32 Seed) : SavedSeed(FMath::GetRandSeed()) { FMath::RandInit(Seed); }
    ~FScopedRandomSeed() { FMath::RandInit(SavedSeed); }
    FScopedRandomSeed(const FScopedRandomSeed&) = delete;
    FScopedRandomSeed& operator=(const FScopedRandomSeed&) = delete;

private:
    const int32 SavedSeed;
};

/** Scripts FRand for a scope (see FMath::SetScriptedFRand) and clears the script at the end. */
class FScopedScriptedFRand
{
public:
    explicit FScopedScriptedFRand(std::vector<float> Values) { FMath::SetScriptedFRand(std::move(Values)); }
    ~FScopedScriptedFRand() { FMath::ClearScriptedFRand(); }
    FScopedScriptedFRand(const FScopedScriptedFRand&) = delete;
    FScopedScriptedFRand& operator=(const FScopedScriptedFRand&) = delete;
};
