// UKVRCameraArmShaker, UKVRHitShaker, UKVRBounceShaker: the damped sine and its fades, the time step, the
// hit orbit, the bounce lift and the strength of a hit's shake.
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "Support/Game/GameTestWorld.h"

#include <cmath>
#include <string>

namespace
{
// Multiplied by seconds inside the sine, so this is in radians per second: one full swing takes 2
// * pi / 40, about 0.157 s.
constexpr float ShakeSpeed = 40.f;
constexpr float ShakeAmplitude = 2.f;

/** A running shake one second long with the fades set-up gives it (an eighth in, the last quarter out). */
template <class TShaker>
TShaker* MakeRunningShaker(float Strength = 1.f)
{
    // Writes the fields directly instead of starting the shake through the camera. RampIn and
    // RampOut are points in time, not lengths: the fade-out begins at 0.75 s and ends at Duration.
    // Time is not set and stays at its default.
    TShaker* Shaker = NewObject<TShaker>();
    Shaker->Duration = 1.f;
    Shaker->RampIn = 0.125f;
    Shaker->RampOut = 0.75f;
    Shaker->Speed = ShakeSpeed;
    Shaker->Amplitude = ShakeAmplitude;
    Shaker->Scale = Strength;
    Shaker->bActive = true;
    return Shaker;
}

// The expected value before fading; a test that looks at a moment inside a fade multiplies the
// factor in itself.
float Sine(float Time, float Strength = 1.f)
{
    return std::sin(Time * ShakeSpeed) * ShakeAmplitude * Strength;
}
} // namespace

TEST(FKVRCameraArmShakerTest, AStoppedShakerIsZeroAndLeavesTheViewAlone)
{
    // The casts give both list entries the same pointer type, without which the braced list could
    // not be looped over.
    for (UKVRCameraArmShaker* Shaker :
         {static_cast<UKVRCameraArmShaker*>(MakeRunningShaker<UKVRHitShaker>()),
          static_cast<UKVRCameraArmShaker*>(MakeRunningShaker<UKVRBounceShaker>())})
    {
        Shaker->bActive = false;
        // In the middle of the shake, where the fade factor is 1 and a running shaker would give
        // sin(20) * 2, about 1.83. A zero can therefore come only from bActive being false.
        Shaker->Time = 0.5f;
        const FVector Start(10.f, 900.f, 300.f);
        const FRotator StartRotation(-4.f, -90.f, 0.f);
        FVector Location = Start;
        FRotator Rotation = StartRotation;
        // The pivot lies away from the camera, so an orbit or a lift that still took place would
        // show in Location.
        Shaker->UpdateShake(GameTestStep, FVector(0.f, 0.f, 100.f), Location, Rotation);
        EXPECT_EQ(Shaker->GetCurrentValue(), 0.f) << Shaker->GetClass()->GetName().ToStdString();
        EXPECT_EQ(Location, Start);
        EXPECT_EQ(Rotation, StartRotation);
        EXPECT_FLOAT_EQ(Shaker->Time, 0.5f) << "a stopped shaker's time stands still";
    }
}

TEST(FKVRCameraArmShakerTest, TheSineFadesInOverTheFirstEighthAndOutOverTheLastQuarter)
{
    struct FCase
    {
        float Time;
        float Fade;
    };
    // Fade-in Time / 0.125 up to 0.125 s, full up to 0.75 s, fade-out (1 - Time) / 0.25 after it.
    const FCase Cases[] = {{0.f, 0.f},   {0.0625f, 0.5f}, {0.1f, 0.8f},  {0.125f, 1.f}, {0.4f, 1.f},
                           {0.75f, 1.f}, {0.875f, 0.5f},  {0.95f, 0.2f}, {1.f, 0.f}};
    // The strength of 0.75 makes sure that Scale is multiplied in too. At 0.0625 s the result is
    // sin(2.5) * 2 * 0.75 * 0.5, about 0.449.
    UKVRHitShaker* Shaker = MakeRunningShaker<UKVRHitShaker>(0.75f);
    for (const FCase& Case : Cases)
    {
        // The value depends on Time and the settings alone, so the cases can jump to a moment
        // without ticking up to it.
        Shaker->Time = Case.Time;
        EXPECT_NEAR(Shaker->GetCurrentValue(), Sine(Case.Time, 0.75f) * Case.Fade, 1e-5f)
            << "at " << Case.Time;
    }
}

TEST(FKVRCameraArmShakerTest, TheShakeStopsOnTheTickOnWhichItsTimeReachesItsLength)
{
    UKVRBounceShaker* Shaker = MakeRunningShaker<UKVRBounceShaker>();
    // The ticks the shake lasts, by the same single-precision sum of steps the shaker makes.
    int32 ExpectedTicks = 0;
    // Counting Duration / GameTestStep instead could be off by one tick, because the rounding
    // errors of the repeated float additions decide when the sum reaches 1.
    for (float Sum = 0.f; Sum < Shaker->Duration; Sum += GameTestStep)
    {
        ++ExpectedTicks;
    }
    int32 Ticks = 0;
    FRotator Rotation = FRotator::ZeroRotator;
    // The cap ends the loop with a failed check instead of a hang if the shaker never stops.
    while (Shaker->bActive && Ticks < 1000)
    {
        // Starts from zero on each tick, so Location.Z afterwards is this tick's lift alone;
        // Rotation is kept across ticks, so even a single turn would show at the end.
        FVector Location = FVector::ZeroVector;
        const float Value = Shaker->GetCurrentValue();
        Shaker->UpdateShake(GameTestStep, FVector::ZeroVector, Location, Rotation);
        EXPECT_EQ(Location.Z, Value) << "the value is taken before time moves on (tick " << Ticks << ")";
        ++Ticks;
    }
    EXPECT_EQ(Ticks, ExpectedTicks);
    EXPECT_FALSE(Shaker->bActive);
    // Stopping also rewinds the time, so the next run begins at the start of the fade-in.
    EXPECT_EQ(Shaker->Time, 0.f);
    EXPECT_EQ(Rotation, FRotator::ZeroRotator) << "a bounce never turns the camera";
}

// With all three times at zero, a plain Time / RampIn would be 0 / 0. The resulting NaN would
// spread into the location and yaw and fail the comparisons below.
TEST(FKVRCameraArmShakerTest, AShakeWithoutLengthStopsOnItsFirstTickWithoutMovingTheView)
{
    UKVRHitShaker* Shaker = MakeRunningShaker<UKVRHitShaker>();
    Shaker->Duration = 0.f;
    Shaker->RampIn = 0.f;
    Shaker->RampOut = 0.f;
    const FVector Start(0.f, 900.f, 500.f);
    FVector Location = Start;
    FRotator Rotation(0.f, -90.f, 0.f);
    Shaker->UpdateShake(GameTestStep, FVector(0.f, 0.f, 500.f), Location, Rotation);
    EXPECT_FALSE(Shaker->bActive);
    EXPECT_EQ(Location, Start);
    EXPECT_FLOAT_EQ(Rotation.Yaw, -90.f);
}

// In each case the plain fade formula divides a negative number by zero and gives minus infinity,
// for example (1 - 1.01) / (1 - 1) in the first. The shaker must give 0 there.
TEST(FKVRCameraArmShakerTest, AFadeWithoutLengthGivesNoShakeRatherThanAnEndlessOne)
{
    struct FCase
    {
        const char* What;
        float RampIn;
        float RampOut;
        float Duration;
        float Time;
    };
    const FCase Cases[] = {
        {"fade-out starting at the end, time past it", 0.125f, 1.f, 1.f, 1.01f},
        {"no fades at all, time past the end", 0.f, 0.f, 0.f, 0.3f},
        {"no fade-in, time written before the start", 0.f, 0.75f, 1.f, -0.05f},
    };
    for (const FCase& Case : Cases)
    {
        UKVRBounceShaker* Shaker = MakeRunningShaker<UKVRBounceShaker>();
        Shaker->RampIn = Case.RampIn;
        Shaker->RampOut = Case.RampOut;
        Shaker->Duration = Case.Duration;
        // Written directly, because the normal tick stops a shake once its time reaches its length
        // and would not leave it in such a state.
        Shaker->Time = Case.Time;
        EXPECT_EQ(Shaker->GetCurrentValue(), 0.f) << Case.What;
        FVector Location(0.f, 900.f, 500.f);
        FRotator Rotation = FRotator::ZeroRotator;
        // Checks the same rule one level up: a bounce adds its value to the height, so an infinite
        // value would throw the camera out of the world.
        Shaker->UpdateShake(GameTestStep, FVector::ZeroVector, Location, Rotation);
        EXPECT_EQ(Location, FVector(0.f, 900.f, 500.f)) << Case.What;
    }
}

TEST(FKVRCameraArmShakerTest, TheHitShakeOrbitsThePivotAndTurnsTheCameraByTheSameAngle)
{
    UKVRHitShaker* Shaker = MakeRunningShaker<UKVRHitShaker>();
    // Between the two fades, so the factor is 1 and the plain sine is the expected angle: sin(12)
    // * 2, about -1.07 degrees.
    Shaker->Time = 0.3f;
    const float Degrees = Sine(0.3f);
    // If the speed or amplitude above is changed so that the sine is near zero here, the checks
    // below would pass without a turn; this stops the test first.
    ASSERT_GT(std::fabs(Degrees), 0.5f) << "the case needs a visible turn";
    const FVector Pivot(100.f, 0.f, 400.f);
    const FVector Start(160.f, 900.f, 450.f);
    FVector Location = Start;
    FRotator Rotation(-3.f, -90.f, 0.f);
    Shaker->UpdateShake(GameTestStep, Pivot, Location, Rotation);

    // A turn about world up by Degrees: x' = x cos - y sin, y' = x sin + y cos around the pivot.
    const float Radians = Degrees * static_cast<float>(M_PI) / 180.f;
    // The arm is (60, 900, 50). Turned by -1.07 degrees it puts the camera at about (176.8, 898.7,
    // 450): mostly a sideways move, with the height unchanged.
    const FVector Arm = Start - Pivot;
    const FVector Expected(Pivot.X + Arm.X * std::cos(Radians) - Arm.Y * std::sin(Radians),
                           Pivot.Y + Arm.X * std::sin(Radians) + Arm.Y * std::cos(Radians), Start.Z);
    EXPECT_TRUE(Location.Equals(Expected, 1e-2f)) << Location.ToString() << " vs " << Expected.ToString();
    EXPECT_NEAR(Rotation.Yaw, -90.f + Degrees, 1e-4f);
    EXPECT_FLOAT_EQ(Rotation.Pitch, -3.f);
    EXPECT_FLOAT_EQ(Rotation.Roll, 0.f);
    // The angle was taken at 0.3 s and the time moved on afterwards, as the bounce test checks
    // tick by tick.
    EXPECT_FLOAT_EQ(Shaker->Time, 0.3f + GameTestStep);
}

// A pivot at the camera makes the arm zero, so the orbit has nothing to move and only the yaw is
// left to test.
TEST(FKVRCameraArmShakerTest, WithThePivotAtTheCameraTheHitShakeOnlyTurnsItAndTheYawWraps)
{
    UKVRHitShaker* Shaker = MakeRunningShaker<UKVRHitShaker>();
    Shaker->Time = 0.3f;
    const float Degrees = Sine(0.3f);
    const FVector Start(50.f, 900.f, 450.f);
    FVector Location = Start;
    // Close to the wrap, so the turned yaw must come back into -180..180.
    const float StartYaw = Degrees > 0.f ? 179.9f : -179.9f;
    FRotator Rotation(0.f, StartYaw, 0.f);
    Shaker->UpdateShake(GameTestStep, Start, Location, Rotation);
    EXPECT_EQ(Location, Start);
    // With the angle of -1.07 the yaw starts at -179.9, reaches about -180.97 and must come out as
    // 179.03. The other sign is covered so that the test holds if the constants change.
    const float Wrapped = StartYaw + Degrees + (Degrees > 0.f ? -360.f : 360.f);
    EXPECT_NEAR(Rotation.Yaw, Wrapped, 1e-3f);
    EXPECT_GE(Rotation.Yaw, -180.f);
    EXPECT_LE(Rotation.Yaw, 180.f);
}

// Gives each test a camera spawned in a fresh test world, with the shakers the camera itself
// created.
class FKVRCameraShakeTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        Camera = World->SpawnActor<AKVRCamera>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use Camera
        // and its shakers without checking for null.
        ASSERT_NE(Camera, nullptr);
        ASSERT_TRUE(Camera->GetHitShaker() && Camera->GetBounceShaker());
    }

    AKVRCamera* Camera = nullptr;
};

TEST_F(FKVRCameraShakeTest, TheCameraOwnsItsTwoShakersByName)
{
    EXPECT_EQ(Camera->GetHitShaker()->GetFName(), FName("HitShaker"));
    EXPECT_EQ(Camera->GetBounceShaker()->GetFName(), FName("BounceShaker"));
    EXPECT_EQ(Camera->GetHitShaker()->GetOuter(), Camera);
    EXPECT_FALSE(Camera->GetHitShaker()->bActive);
    EXPECT_FLOAT_EQ(Camera->GetHitShaker()->Scale, 1.f);
}

// The strength is the button's value times the scale passed in, for example 0.5 * 0.5 = 0.25 for a
// medium hit at half scale. Combined buttons are not summed: light with medium gives 1.25, not
// 0.75.
TEST_F(FKVRCameraShakeTest, AHitShakesByItsAttackButtonAndStopsTheBounce)
{
    struct FCase
    {
        EKVRInputAttack Attack;
        float Strength;
    };
    // Light, medium, heavy and special have their own strengths; every other input shakes at 1.25.
    const FCase Cases[] = {
        {EKVRInputAttack::KVRIA_Light, 0.25f},       {EKVRInputAttack::KVRIA_Medium, 0.5f},
        {EKVRInputAttack::KVRIA_Heavy, 0.75f},       {EKVRInputAttack::KVRIA_Special, 1.f},
        {EKVRInputAttack::KVRIA_LightMedium, 1.25f}, {EKVRInputAttack::KVRIA_HeavySpecial, 1.25f},
        {EKVRInputAttack::KVRIA_None, 1.25f},        {EKVRInputAttack::KVRIA_Transform, 1.25f}};
    UKVRHitShaker& Hit = *Camera->GetHitShaker();
    UKVRBounceShaker& Bounce = *Camera->GetBounceShaker();
    for (const FCase& Case : Cases)
    {
        for (const float Scale : {1.f, 0.5f})
        {
            // Both shakers are put into the opposite of the expected state, with times other than
            // zero, so each check below proves a change made by this call and not a leftover of
            // the previous case.
            Bounce.bActive = true;
            Bounce.Time = 0.2f;
            Hit.bActive = false;
            Hit.Time = 0.1f;
            Camera->ShakeForHit(Case.Attack, Scale);
            const std::string What = StaticEnum<EKVRInputAttack>()
                                         ->GetNameStringByValue(static_cast<int64>(Case.Attack))
                                         .ToStdString() +
                                     " at scale " + std::to_string(Scale);
            EXPECT_FLOAT_EQ(Hit.Scale, Case.Strength * Scale) << What;
            EXPECT_TRUE(Hit.bActive) << What;
            EXPECT_EQ(Hit.Time, 0.f) << What;
            EXPECT_FALSE(Bounce.bActive) << What;
            EXPECT_EQ(Bounce.Time, 0.f) << What;
        }
    }
}

// The new hit replaces the old one: the strength becomes 0.75, not the sum 0.25 + 0.75, and the
// time goes back from 0.2 to 0, so the shake runs its full length again.
TEST_F(FKVRCameraShakeTest, AHitDuringARunningHitShakeRestartsItWithTheNewStrength)
{
    UKVRHitShaker& Hit = *Camera->GetHitShaker();
    Camera->ShakeForHit(EKVRInputAttack::KVRIA_Light, 1.f);
    Hit.Time = 0.2f;
    Camera->ShakeForHit(EKVRInputAttack::KVRIA_Heavy, 1.f);
    EXPECT_TRUE(Hit.bActive);
    EXPECT_EQ(Hit.Time, 0.f);
    EXPECT_FLOAT_EQ(Hit.Scale, 0.75f);
}
