// Tests of FMatrix and the rotation matrices: product order, mapping, MakeFromX / MakeFromZ and the rotator.
#include "Core/Math/Matrix.h"

#include "Engine/Core/Math/MathTestSupport.h"

#include <cmath>

namespace
{
// About 17 float steps at 1.0, which leaves room for the rounding of a normalisation and a cross
// product but not for a wrong axis.
constexpr float AxisTolerance = 2.e-6f;

// Builds a matrix from its three axes as rows, with a zero origin, so that the tables below can
// state just the axes.
FMatrix Rows(const FVector& X, const FVector& Y, const FVector& Z)
{
    return FMatrix(X, Y, Z, FVector::ZeroVector);
}

// Unit X and Y at right angles, together with Z = X ^ Y, settle the whole frame: such a cross
// product is itself of unit length and perpendicular to both, so Z needs no checks of its own. A
// mirrored frame would have -Z there and fail.
void ExpectOrthonormalRightHanded(const FMatrix& M)
{
    // The scaled axes are read on purpose, because GetUnitAxis would hide a wrong length.
    const FVector X = M.GetScaledAxis(EAxis::X);
    const FVector Y = M.GetScaledAxis(EAxis::Y);
    const FVector Z = M.GetScaledAxis(EAxis::Z);
    EXPECT_NEAR(X.Size(), 1.f, AxisTolerance);
    EXPECT_NEAR(Y.Size(), 1.f, AxisTolerance);
    EXPECT_NEAR(X | Y, 0.f, AxisTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, X ^ Y, Z, AxisTolerance) << "Z = X ^ Y";
}

// The vectors differ in length, so the builders have to normalise them. (0.01, 0, 1) and (1, 0.01,
// 0) are nearly parallel to world Z and world X, which takes MakeFromX and MakeFromZ through their
// other reference axis. A zero vector does not belong here, because it has no direction to compare
// with.
const FVector SampleDirections[] = {
    FVector(1.f, 0.f, 0.f),     FVector(0.f, 3.f, 0.f),     FVector(-2.f, -2.f, 1.f),
    FVector(0.3f, -0.1f, -5.f), FVector(0.f, 0.f, 1.f),     FVector(0.f, 0.f, -0.5f),
    FVector(0.01f, 0.f, 1.f),   FVector(-1.f, 0.f, 0.f),    FVector(1.f, 0.01f, 0.f),
    FVector(0.f, 1.f, 0.f),     FVector(0.2f, 0.7f, -0.4f),
};
} // namespace

TEST(FMatrix, ProductAppliesTheLeftOperandFirst)
{
    const FMatrix Turn = FRotationMatrix(FRotator(0.f, 90.f, 0.f));
    // The matrix starts as the identity, so setting the origin makes it a pure translation.
    FMatrix Move;
    Move.SetOrigin(FVector(10.f, 0.f, 0.f));
    const FVector P(1.f, 2.f, 3.f);
    // Turn then move: (1, 2, 3) -> (-2, 1, 3) -> (8, 1, 3). Move then turn: (11, 2, 3) -> (-2, 11, 3).
    EXPECT_PRED_FORMAT3(VectorNear, (Turn * Move).TransformPosition(P), FVector(8.f, 1.f, 3.f), 1.e-5f);
    EXPECT_PRED_FORMAT3(VectorNear, (Move * Turn).TransformPosition(P), FVector(-2.f, 11.f, 3.f), 1.e-5f);
    FMatrix Composed = Turn;
    // The new factor goes on the right, so Move is applied after what Composed already holds.
    Composed *= Move;
    EXPECT_EQ(Composed, Turn * Move);
    EXPECT_EQ(FMatrix() * Turn, Turn) << "the default matrix is the identity";
}

TEST(FMatrix, PositionsTakeTheOriginAndVectorsDoNot)
{
    // The arguments are the images of the X, Y and Z axes and then the origin: X maps to (0, 2,
    // 0), Y to (-1, 0, 0) and Z to (0, 0, 3).
    const FMatrix M(FVector(0.f, 2.f, 0.f), FVector(-1.f, 0.f, 0.f), FVector(0.f, 0.f, 3.f),
                    FVector(5.f, 6.f, 7.f));
    // The result is the sum of the rows weighted by the components, here (0 - 1, 2, 3). The
    // position below adds the origin (5, 6, 7) to this and gives (4, 8, 10).
    EXPECT_EQ(M.TransformVector(FVector(1.f, 1.f, 1.f)), FVector(-1.f, 2.f, 3.f));
    EXPECT_EQ(M.TransformPosition(FVector(1.f, 1.f, 1.f)), FVector(4.f, 8.f, 10.f));
    EXPECT_EQ(M.GetOrigin(), FVector(5.f, 6.f, 7.f));
    EXPECT_EQ(M.GetScaledAxis(EAxis::X), FVector(0.f, 2.f, 0.f));
    EXPECT_EQ(M.GetUnitAxis(EAxis::X), FVector(0.f, 1.f, 0.f));
    // None selects no row and gives the zero vector, so a caller must not divide by its length.
    EXPECT_EQ(M.GetScaledAxis(EAxis::None), FVector::ZeroVector);
    // The rows have lengths 2, 1 and 3, and the largest is returned.
    EXPECT_EQ(M.GetMaximumAxisScale(), 3.f);
    // 2 * 1 * 3 = 6. The sign is positive because the axes are turned and stretched but not
    // mirrored.
    EXPECT_EQ(M.RotDeterminant(), 6.f);
    EXPECT_EQ(M.GetTransposed().GetTransposed(), M);
}

TEST(FMatrix, TransformExtentHoldsTheMappedBox)
{
    const FVector Extent(2.f, 1.f, 0.5f);
    EXPECT_PRED_FORMAT3(VectorNear, FRotationMatrix(FRotator(0.f, 90.f, 0.f)).TransformExtent(Extent),
                        FVector(1.f, 2.f, 0.5f), 1.e-5f)
        << "a quarter turn swaps X and Y";
    // After a turn by 45 degrees the half size along X is |cos 45| * 2 + |sin 45| * 1 = 0.7071 * 3
    // = 2.12. The absolute values matter: with signed terms one of the axes would come out as
    // 0.7071 * (2 - 1), too small to hold the box.
    const float Diagonal = std::sqrt(0.5f) * 3.f;
    EXPECT_PRED_FORMAT3(VectorNear, FRotationMatrix(FRotator(0.f, 45.f, 0.f)).TransformExtent(Extent),
                        FVector(Diagonal, Diagonal, 0.5f), 1.e-5f);
    // The origin of 9 on every axis must not show in the result, since an extent is a size and not
    // a position. |-2| * 2 = 4 and |-1| * 0.5 = 0.5.
    const FMatrix Mirror(FVector(-2.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, -1.f),
                         FVector(9.f));
    EXPECT_EQ(Mirror.TransformExtent(Extent), FVector(4.f, 1.f, 0.5f))
        << "extents stay positive under mirrors";
}

TEST(FRotationMatrix, RowsAreTheRotatorsAxesAndTransposeInverts)
{
    // Three different angles, none of them zero, so that a swapped axis or a wrong sign in one of
    // them changes the result.
    const FRotator R(20.f, 30.f, 40.f);
    const FRotationMatrix M(R);
    // Row X has to be where the rotator sends the forward vector; this ties the matrix to
    // FRotator::RotateVector, as the next two checks do for Y and Z.
    EXPECT_PRED_FORMAT3(VectorNear, M.GetScaledAxis(EAxis::X), R.RotateVector(FVector::ForwardVector),
                        AxisTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, M.GetScaledAxis(EAxis::Y), R.RotateVector(FVector::RightVector),
                        AxisTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, M.GetScaledAxis(EAxis::Z), R.RotateVector(FVector::UpVector),
                        AxisTolerance);
    // The transpose is the inverse only while the axes have unit length and the origin is zero; a
    // scaled matrix would leave squared scales on the diagonal.
    EXPECT_PRED_FORMAT3(MatrixNear, M * M.GetTransposed(), FMatrix::Identity, AxisTolerance);
    // M times its transpose is also the identity for a mirror, so the determinant of +1 is needed
    // to rule that out.
    EXPECT_NEAR(M.RotDeterminant(), 1.f, AxisTolerance);
    // The path through the quaternion must agree with the direct one, or code that mixes the two
    // would turn things differently.
    EXPECT_PRED_FORMAT3(MatrixNear, FQuatRotationMatrix(R.Quaternion()), M, AxisTolerance);
}

TEST(FRotationMatrix, MakeFromXFollowsItsReferenceRule)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        FMatrix Expected;
    };
    // X is V normalised, Y = reference ^ X and Z = X ^ Y. For right, (0, 0, 1) ^ (0, 1, 0) = (-1,
    // 0, 0). For up, world Z is parallel to X and the product would vanish, so world X steps in:
    // (1, 0, 0) ^ (0, 0, 1) = (0, -1, 0), and Z becomes (1, 0, 0).
    const FCase Cases[] = {
        {"forward is the identity", FVector(2.f, 0.f, 0.f), FMatrix::Identity},
        {"right: Y = Z ^ X", FVector(0.f, 3.f, 0.f),
         Rows(FVector(0.f, 1.f, 0.f), FVector(-1.f, 0.f, 0.f), FVector::UpVector)},
        {"up uses world X as reference", FVector(0.f, 0.f, 5.f),
         Rows(FVector(0.f, 0.f, 1.f), FVector(0.f, -1.f, 0.f), FVector(1.f, 0.f, 0.f))},
        {"down uses world X as reference", FVector(0.f, 0.f, -5.f),
         Rows(FVector(0.f, 0.f, -1.f), FVector(0.f, 1.f, 0.f), FVector(1.f, 0.f, 0.f))},
        {"zero gives the identity", FVector::ZeroVector, FMatrix::Identity},
        {"too short to normalise gives the identity", FVector(1.e-5f, 0.f, 0.f), FMatrix::Identity},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        EXPECT_PRED_FORMAT3(MatrixNear, FRotationMatrix::MakeFromX(Case.V), Case.Expected, AxisTolerance);
    }
}

TEST(FRotationMatrix, MakeFromXSwitchesReferenceAtOneMinus1eMinus4)
{
    // |X.Z| = 0.99995 is past the threshold (world X reference, Y towards -Y); 0.9998 is not (world Z, Y
    // towards +Y).
    const FMatrix Steep = FRotationMatrix::MakeFromX(FVector(0.01f, 0.f, 1.f));
    // The two directions are less than a degree apart, yet Y flips between them. The frame jumps
    // by half a turn about X at the threshold, so it is not continuous for a V that sweeps past
    // the vertical.
    const FMatrix LessSteep = FRotationMatrix::MakeFromX(FVector(0.02f, 0.f, 1.f));
    // (1, 0, 0) ^ (0.01, 0, 1) = (0, -1, 0), whereas (0, 0, 1) ^ (0.02, 0, 1) = (0, 0.02, 0),
    // which normalises to (0, 1, 0).
    EXPECT_PRED_FORMAT3(VectorNear, Steep.GetScaledAxis(EAxis::Y), FVector(0.f, -1.f, 0.f), AxisTolerance);
    EXPECT_PRED_FORMAT3(VectorNear, LessSteep.GetScaledAxis(EAxis::Y), FVector(0.f, 1.f, 0.f), AxisTolerance);
}

TEST(FRotationMatrix, MakeFromXGivesAFrameAlongV)
{
    for (const FVector& V : SampleDirections)
    {
        // The directions have no names, so the vector itself is printed to identify a failing one.
        SCOPED_TRACE(ToText(V));
        const FMatrix M = FRotationMatrix::MakeFromX(V);
        EXPECT_PRED_FORMAT3(VectorNear, M.GetScaledAxis(EAxis::X), V.GetSafeNormal(), AxisTolerance);
        ExpectOrthonormalRightHanded(M);
        // The rotator faces along V and has the matrix's axes.
        const FRotator R = M.Rotator();
        // Facing along V leaves the roll open, so the comparison of all three axes below is needed
        // as well. It compares axes and not angles because several rotators can describe one frame
        // when V is vertical.
        EXPECT_PRED_FORMAT3(VectorNear, R.Vector(), V.GetSafeNormal(), 1.e-5f);
        EXPECT_PRED_FORMAT3(MatrixNear, AxesOf(R), M, 1.e-5f);
    }
}

TEST(FRotationMatrix, MakeFromZFollowsItsReferenceRule)
{
    struct FCase
    {
        const char* Name;
        FVector V;
        FMatrix Expected;
        // The angles are stated by hand beside the axes, which pins the sign of the roll: forward
        // gives -90 and right gives +90.
        FRotator ExpectedRotator;
    };
    // Z is V normalised, Y = Z ^ reference and X = Y ^ Z, with world X as the usual reference. For
    // right, (0, 1, 0) ^ (1, 0, 0) = (0, 0, -1). Forward is parallel to world X, so world Y is
    // used: (1, 0, 0) ^ (0, 1, 0) = (0, 0, 1).
    const FCase Cases[] = {
        {"up is the identity", FVector(0.f, 0.f, 2.f), FMatrix::Identity, FRotator(0.f, 0.f, 0.f)},
        {"forward uses world Y as reference", FVector(4.f, 0.f, 0.f),
         Rows(FVector(0.f, 1.f, 0.f), FVector(0.f, 0.f, 1.f), FVector(1.f, 0.f, 0.f)),
         FRotator(0.f, 90.f, -90.f)},
        {"right: Y = Z ^ X", FVector(0.f, 1.f, 0.f),
         Rows(FVector(1.f, 0.f, 0.f), FVector(0.f, 0.f, -1.f), FVector(0.f, 1.f, 0.f)),
         FRotator(0.f, 0.f, 90.f)},
        {"down", FVector(0.f, 0.f, -3.f),
         Rows(FVector(1.f, 0.f, 0.f), FVector(0.f, -1.f, 0.f), FVector(0.f, 0.f, -1.f)),
         FRotator(0.f, 0.f, 180.f)},
        {"zero gives the identity", FVector::ZeroVector, FMatrix::Identity, FRotator(0.f, 0.f, 0.f)},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        const FMatrix M = FRotationMatrix::MakeFromZ(Case.V);
        EXPECT_PRED_FORMAT3(MatrixNear, M, Case.Expected, AxisTolerance);
        // The comparison is modulo 360, so a roll of -180 would also pass for the case that points
        // down.
        EXPECT_PRED_FORMAT3(RotatorNear, M.Rotator(), Case.ExpectedRotator, 1.e-4f);
    }
}

TEST(FRotationMatrix, MakeFromZSwitchesReferenceAtOneMinus1eMinus4)
{
    // |Z.X| = 0.99995: world Y reference, so Y = Z ^ (0, 1, 0) leans towards +Z; |Z.X| = 0.9998: world X
    // reference, so Y = Z ^ (1, 0, 0) is +Y.
    const FVector Near = FRotationMatrix::MakeFromZ(FVector(1.f, 0.f, 0.01f)).GetScaledAxis(EAxis::Y);
    const FVector Far = FRotationMatrix::MakeFromZ(FVector(1.f, 0.f, 0.02f)).GetScaledAxis(EAxis::Y);
    // Y is about (-0.01, 0, 1) here, because it must stay perpendicular to the tilted Z. That tilt
    // is far above AxisTolerance, so the test asks only for the lean towards +Z.
    EXPECT_GT(Near.Z, 0.99f) << "Y is " << ToText(Near);
    EXPECT_PRED_FORMAT3(VectorNear, Far, FVector(0.f, 1.f, 0.f), AxisTolerance);
}

TEST(FRotationMatrix, MakeFromZRotatorPointsUpAlongV)
{
    // A capsule given this rotation has its axis (local Z) along V.
    for (const FVector& V : SampleDirections)
    {
        SCOPED_TRACE(ToText(V));
        const FMatrix M = FRotationMatrix::MakeFromZ(V);
        EXPECT_PRED_FORMAT3(VectorNear, M.GetScaledAxis(EAxis::Z), V.GetSafeNormal(), AxisTolerance);
        ExpectOrthonormalRightHanded(M);
        // This goes from matrix to angles and back to a rotation, so it fails if the two
        // conversions disagree even when the matrix is right.
        EXPECT_PRED_FORMAT3(VectorNear, M.Rotator().RotateVector(FVector::UpVector), V.GetSafeNormal(),
                            1.e-5f);
    }
}

TEST(FMatrix, RotatorOfARotationMatrixGivesTheAnglesBack)
{
    // The pitches stay within 90 degrees either way, since one beyond that would come back as
    // another triple for the same rotation. 89 comes close to the limit.
    const FRotator Cases[] = {FRotator(0.f, 0.f, 0.f), FRotator(20.f, 30.f, 40.f),
                              FRotator(-60.f, 135.f, -10.f), FRotator(89.f, -170.f, 5.f),
                              FRotator(0.f, 180.f, 180.f)};
    for (const FRotator& R : Cases)
    {
        SCOPED_TRACE(ToText(R));
        // The tolerance is wider than for the axes: near a pitch of 89 the horizontal part of X is
        // just 0.017 long, so a small rounding error there turns into a larger one in the yaw.
        EXPECT_PRED_FORMAT3(RotatorNear, FRotationMatrix(R).Rotator(), R, 1.e-3f);
    }
}

TEST(FMatrix, RotatorIgnoresScaleAndHandlesStraightUp)
{
    const FRotator R(20.f, 30.f, 40.f);
    FMatrix Scaled = FRotationMatrix(R);
    for (int32 Row = 0; Row < 3; ++Row)
    {
        // The rows are scaled by 2, 3 and 4, so a conversion that compares entries of different
        // rows without normalising them would give wrong angles. The row number counts from 0
        // while the axis counts from EAxis::X, and the sum is an int that needs the cast back.
        Scaled.SetAxis(Row, Scaled.GetScaledAxis(static_cast<EAxis::Type>(EAxis::X + Row)) * (2.f + Row));
    }
    EXPECT_PRED_FORMAT3(RotatorNear, Scaled.Rotator(), R, 1.e-3f);

    // X straight up: the pitch is exactly 90 and the yaw is read from the Y axis so that the roll is 0.
    const FRotator Up = FRotationMatrix::MakeFromX(FVector::UpVector).Rotator();
    // X has no horizontal part here, so it cannot supply the yaw. Y is (0, -1, 0), which is where
    // a yaw of 180 puts the right vector.
    EXPECT_EQ(Up.Pitch, 90.f);
    EXPECT_EQ(Up.Roll, 0.f);
    EXPECT_PRED_FORMAT3(RotatorNear, Up, FRotator(90.f, 180.f, 0.f), 1.e-4f);
    // With a zero X row there is no facing direction, so the result is the zero rotator even
    // though the other two rows are valid axes.
    EXPECT_EQ(
        FMatrix(FVector::ZeroVector, FVector::RightVector, FVector::UpVector, FVector::ZeroVector).Rotator(),
        FRotator::ZeroRotator)
        << "no X axis";
}
