// Helpers for the math tests: readable printing of the math types and tolerance comparisons that say what
// broke.
#pragma once

#include "Core/Math/MathCore.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must stay in the
// namespace of its type; otherwise failures fall back to a default printout. Nine significant
// digits are enough to tell any two floats apart. The precision stays set on the stream after the
// call.
inline void PrintTo(const FVector& V, std::ostream* Os)
{
    *Os << std::setprecision(9) << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}

inline void PrintTo(const FVector2D& V, std::ostream* Os)
{
    *Os << std::setprecision(9) << "(" << V.X << ", " << V.Y << ")";
}

// The letters label the angles in the order in which the tests pass them to the constructor:
// pitch, yaw, roll.
inline void PrintTo(const FRotator& R, std::ostream* Os)
{
    *Os << std::setprecision(9) << "(P=" << R.Pitch << ", Y=" << R.Yaw << ", R=" << R.Roll << ")";
}

inline void PrintTo(const FQuat& Q, std::ostream* Os)
{
    *Os << std::setprecision(9) << "(X=" << Q.X << ", Y=" << Q.Y << ", Z=" << Q.Z << ", W=" << Q.W << ")";
}

// The channels are bytes, which a stream would write as characters, so each is converted to int
// first; 65 would otherwise appear as the letter A.
inline void PrintTo(const FColor& C, std::ostream* Os)
{
    *Os << "(" << int(C.R) << ", " << int(C.G) << ", " << int(C.B) << ", " << int(C.A) << ")";
}

// The channels are printed unclamped and in full precision, since arithmetic can leave values such
// as 1.5 and the decoding test works to 1e-6.
inline void PrintTo(const FLinearColor& C, std::ostream* Os)
{
    *Os << std::setprecision(9) << "(" << C.R << ", " << C.G << ", " << C.B << ", " << C.A << ")";
}

// The parts are printed through the overloads for their own types, which keeps the formats alike.
// Those overloads have to stay above this function, because a function that is not a template sees
// only the ones already declared.
inline void PrintTo(const FTransform& T, std::ostream* Os)
{
    *Os << "{Rotation ";
    PrintTo(T.Rotation, Os);
    *Os << ", Translation ";
    PrintTo(T.Translation, Os);
    *Os << ", Scale3D ";
    PrintTo(T.Scale3D, Os);
    *Os << "}";
}

// PrintTo is looked up for T when the template is used, so this works for a type that has an
// overload and does not compile for one that has none. The text is built in a stream of its own,
// so the changed precision does not reach the caller's stream.
template <class T>
std::string ToText(const T& Value)
{
    std::ostringstream Stream;
    PrintTo(Value, &Stream);
    return Stream.str();
}

/** EXPECT_PRED_FORMAT3(VectorNear, Actual, Expected, Tolerance): every component within Tolerance. */
inline ::testing::AssertionResult VectorNear(const char* ActualText, const char* ExpectedText, const char*,
                                             const FVector& Actual, const FVector& Expected,
                                             const float Tolerance)
{
    // Equals alone decides the verdict; the message below is built only after a failure.
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    // GoogleTest passes the source texts of the three arguments first and then their values in the
    // same order. The text of the tolerance is left unnamed because its value is printed instead.
    // Returning a result rather than asserting here makes the failure point at the calling line.
    return ::testing::AssertionFailure()
           << ActualText << " is " << ToText(Actual) << ", expected " << ExpectedText << " = "
           << ToText(Expected) << " within " << Tolerance;
}

/** EXPECT_PRED_FORMAT3(RotatorNear, Actual, Expected, Tolerance): every angle within Tolerance modulo 360. */
inline ::testing::AssertionResult RotatorNear(const char* ActualText, const char* ExpectedText, const char*,
                                              const FRotator& Actual, const FRotator& Expected,
                                              const float Tolerance)
{
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    // The angles are printed as stored, so two that differ by 360 look different here although the
    // comparison treats them as equal.
    return ::testing::AssertionFailure()
           << ActualText << " is " << ToText(Actual) << ", expected " << ExpectedText << " = "
           << ToText(Expected) << " within " << Tolerance << " degrees";
}

/** EXPECT_PRED_FORMAT3(SameRotation, Actual, Expected, Tolerance): the same rotation (Q or -Q). */
inline ::testing::AssertionResult SameRotation(const char* ActualText, const char* ExpectedText, const char*,
                                               const FQuat& Actual, const FQuat& Expected,
                                               const float Tolerance)
{
    // The four components cannot simply be compared one by one, as (0, 0, 0, 1) and (0, 0, 0, -1)
    // are the same rotation.
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ActualText << " is " << ToText(Actual) << ", expected the rotation of " << ExpectedText << " = "
           << ToText(Expected) << " within " << Tolerance;
}

/** EXPECT_PRED_FORMAT3(TransformNear, Actual, Expected, Tolerance): FTransform::Equals. */
inline ::testing::AssertionResult TransformNear(const char* ActualText, const char* ExpectedText, const char*,
                                                const FTransform& Actual, const FTransform& Expected,
                                                const float Tolerance)
{
    // One Tolerance is passed for the whole transform, so it has to suit the size of the
    // translation as well as the rotation and scale.
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    // Equals does not say which part differed, so both transforms are printed whole.
    return ::testing::AssertionFailure()
           << ActualText << " is " << ToText(Actual) << ", expected " << ExpectedText << " = "
           << ToText(Expected) << " within " << Tolerance;
}

/** EXPECT_PRED_FORMAT3(MatrixNear, Actual, Expected, Tolerance): every element within Tolerance. */
inline ::testing::AssertionResult MatrixNear(const char* ActualText, const char* ExpectedText, const char*,
                                             const FMatrix& Actual, const FMatrix& Expected,
                                             const float Tolerance)
{
    if (Actual.Equals(Expected, Tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    // There is no PrintTo for FMatrix among the overloads above, so ToText cannot be used;
    // ToString decides how many digits are shown.
    return ::testing::AssertionFailure()
           << ActualText << " is " << Actual.ToString() << ", expected " << ExpectedText << " = "
           << Expected.ToString() << " within " << Tolerance;
}

/** The rotation's axes, for comparing rotations given as rotators without caring how they are written. */
inline FMatrix AxesOf(const FRotator& R)
{
    // Different angles can give the same axes: yaw 180 alone equals pitch 180 with roll 180.
    // Comparing the matrices accepts such pairs, which an angle by angle comparison would reject.
    return FRotationMatrix(R);
}
