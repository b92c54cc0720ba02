// The demo fighters' common skeleton, mesh, mirror table and animations, loaded from the bundled content:
// every slot's sequence loads for the common skeleton at 30 keys a second, loops are seamless, and the mirror
// table turns every pose into its mirror image across the body's mid plane.
#include "Animation/AnimSequence.h"
#include "Animation/BlendSpace.h"
#include "Animation/BonePose.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/Skeleton.h"
#include "Assets/AssetLoader.h"
#include "Core/Misc/Paths.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "MoveNetworkRuntime/MNNode.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "QTVMirrorAnimation/QTVMirrorAnimationMirrorTable.h"
#include "Support/Content/TempContent.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const SkeletonPath = "/Game/Fighters/Common/Skeleton";
const char* const MeshPath = "/Game/Fighters/Common/Mesh";
const char* const MirrorTablePath = "/Game/Fighters/Common/MirrorTable";
const char* const AnimationsPath = "/Game/Fighters/Common/Animations/";

// Both ends of a sequence carry a key, so a length of 0.5 s has 0.5 * 30 + 1 = 16 keys.
constexpr float KeysPerSecond = 30.f;
/** Key values are written with five decimals; poses built from them agree to about this much. */
constexpr float RotationTolerance = 1e-4f;
constexpr float LocationToleranceCm = 0.01f;

/** How long a slot's animation may sensibly last, by what it is for. */
enum class ELength
{
    Loop,        // played looping: 0.5 to 1.2 s, ending on its first key
    Quick,       // transitions, turns, landings, jumps and dashes: 0.15 to 0.6 s
    Reaction,    // hits, blocks, launches, bounces and get-ups: 0.2 to 0.85 s
    Performance, // victory, defeats, transformation and the crumble: 0.8 to 2 s
};

struct FLengthRange
{
    float Min;
    float Max;
};

FLengthRange RangeOf(ELength Length)
{
    switch (Length)
    {
    case ELength::Loop:
        return {0.5f, 1.2f};
    case ELength::Quick:
        return {0.15f, 0.6f};
    case ELength::Reaction:
        return {0.2f, 0.85f};
    case ELength::Performance:
        return {0.8f, 2.f};
    }
    // Reached only by a value outside the enumeration. The empty range then rejects any sequence
    // of positive length.
    return {0.f, 0.f};
}

// Root motion in the mesh's frame: +Y is the way the fighter faces, +Z is up.
const FVector Still = FVector::ZeroVector;
const FVector Forward(0.f, 1.f, 0.f);
const FVector Backward(0.f, -1.f, 0.f);
const FVector Up(0.f, 0.f, 1.f);
const FVector Down(0.f, 0.f, -1.f);

/** A sequence slot of the fighter, how long it may last and which way it moves the fighter. */
struct FSlot
{
    const char* Name;
    ELength Length;
    // Only the direction counts, since the test normalizes it before comparing. Zero means that
    // the sequence must carry no root motion at all.
    FVector Travel = Still;
};

// Each name is both the fighter's slot and the asset's file name. The rows must keep the order of
// AKVRPawn::AnimationSlotNames, because a test compares the two lists element by element.
const FSlot Slots[] = {
    {"Idle", ELength::Loop},
    {"IdleToCrouch", ELength::Quick},
    {"CrouchToIdle", ELength::Quick},
    {"CrouchLoop", ELength::Loop},
    {"WalkFW", ELength::Loop},
    {"WalkBW", ELength::Loop},
    {"SingleJump", ELength::Quick},
    {"SingleJumpF", ELength::Quick},
    {"SingleJumpB", ELength::Quick},
    {"DoubleJump", ELength::Quick},
    {"DoubleJumpF", ELength::Quick},
    {"DoubleJumpB", ELength::Quick},
    {"SupJump", ELength::Quick},
    {"SupJumpFall", ELength::Loop},
    {"Fall", ELength::Loop},
    {"FallF", ELength::Loop},
    {"FallB", ELength::Loop},
    {"DoubleJumpFall", ELength::Loop},
    {"DoubleJumpFallF", ELength::Loop},
    {"DoubleJumpFallB", ELength::Loop},
    {"Land", ELength::Quick},
    {"LandTurn", ELength::Quick},
    {"DashFW", ELength::Quick, Forward},
    {"DashBW", ELength::Quick, Backward},
    {"AirDashFW", ELength::Quick, Forward},
    {"AirDashBW", ELength::Quick, Backward},
    {"AirDashUp", ELength::Quick, Up},
    {"AirDashDown", ELength::Quick, Down},
    {"AirDashUpFW", ELength::Quick, Up + Forward},
    {"AirDashDownFW", ELength::Quick, Down + Forward},
    {"AirDashUpBW", ELength::Quick, Up + Backward},
    {"AirDashDownBW", ELength::Quick, Down + Backward},
    {"CrouchTurn", ELength::Quick},
    {"StandTurn", ELength::Quick},
    {"Victory", ELength::Performance},
    {"TimeOverDefeat", ELength::Performance},
    {"InstantDeath", ELength::Performance},
    {"Charge_Air", ELength::Loop},
    {"Charge_Ground", ELength::Loop},
    {"Transformation", ELength::Performance},
    {"Transformation_Cinematic", ELength::Performance},
    {"St_LowLight", ELength::Reaction},
    {"St_LowMedium", ELength::Reaction},
    {"St_LowHeavy", ELength::Reaction},
    {"St_MidLight", ELength::Reaction},
    {"St_MidMedium", ELength::Reaction},
    {"St_MidHeavy", ELength::Reaction},
    {"St_HighLight", ELength::Reaction},
    {"St_HighMedium", ELength::Reaction},
    {"St_HighHeavy", ELength::Reaction},
    {"St_Block", ELength::Reaction},
    {"St_PushBlock", ELength::Reaction},
    {"Cr_HighLight", ELength::Reaction},
    {"Cr_HighMedium", ELength::Reaction},
    {"Cr_HighHeavy", ELength::Reaction},
    {"Cr_LowLight", ELength::Reaction},
    {"Cr_LowMedium", ELength::Reaction},
    {"Cr_LowHeavy", ELength::Reaction},
    {"Cr_Block", ELength::Reaction},
    {"Cr_PushBlock", ELength::Reaction},
    {"Crumble", ELength::Performance},
    {"FloorBounceUpShort", ELength::Reaction},
    {"FloorBounceUpMedium", ELength::Reaction},
    {"FloorBounceUpFar", ELength::Reaction},
    {"FloorBounceDownShort", ELength::Reaction},
    {"FloorBounceDownMedium", ELength::Reaction},
    {"FloorBounceDownFar", ELength::Reaction},
    {"LyingDown", ELength::Loop},
    {"LyingDownStand", ELength::Reaction},
    {"LyingDownRollF", ELength::Reaction, Forward},
    {"LyingDownRollB", ELength::Reaction, Backward},
    {"LyingUp", ELength::Loop},
    {"LyingUpStand", ELength::Reaction},
    {"LyingUpRollF", ELength::Reaction, Forward},
    {"LyingUpRollB", ELength::Reaction, Backward},
    {"QuickRecoverF", ELength::Reaction, Forward},
    {"QuickRecoverB", ELength::Reaction, Backward},
    {"Grabbed", ELength::Loop},
    {"Air_Hit", ELength::Reaction},
    {"LaunchUpFar", ELength::Reaction},
    {"LaunchUpShort", ELength::Reaction},
    {"LaunchDownFaceDown", ELength::Reaction},
    {"LaunchDownFaceUp", ELength::Reaction},
    {"LaunchBackShort", ELength::Reaction},
    {"LaunchBackFar", ELength::Reaction},
    {"Spiral", ELength::Reaction},
    {"Air_Block", ELength::Reaction},
    {"Air_PushBlock", ELength::Reaction},
    {"HitWall", ELength::Reaction},
    {"AirComboBreak", ELength::Reaction},
};
/** Slots the demo fighters leave empty, and the blend space slot (checked with the flight samples). */
const char* const UnmadeSlots[] = {"TransitionSequence"};
// Kept apart from Slots because its asset is a blend space and would not load as a sequence. It is
// the extra one in the count below.
const char* const BlendSpaceSlot = "FlightBlendSpace";
// A slot added to the fighter's list without a row here (or the reverse) stops the build.
static_assert(std::size(Slots) + std::size(UnmadeSlots) + 1 == AKVRPawn::NumAnimationSlots,
              "every sequence slot of the fighter has a row in Slots");

/** The mirror image across the mesh's mid plane (X = 0, X pointing to the fighter's left). */
FVector ReflectLocation(const FVector& V)
{
    // Only the sideways axis changes sign: (3, 5, 7) becomes (-3, 5, 7). Applied twice it gives
    // the point back.
    return FVector(-V.X, V.Y, V.Z);
}

// A reflection keeps a turn about its own normal and reverses turns about the axes lying in the
// plane. So 30 degrees about X stay 30 degrees, while 30 degrees about Z become -30. Negating Y
// and Z of the quaternion does just that.
FQuat ReflectRotation(const FQuat& Q)
{
    return FQuat(Q.X, -Q.Y, -Q.Z, Q.W);
}

/** The bone on the other side by the skeleton's naming ("_l" and "_r"), or the bone itself. */
FName CounterpartName(FName Bone)
{
    // Only the last two characters decide: "hand_l" becomes "hand_r" and the reverse. A bone on
    // the mid plane has no suffix and is its own counterpart. The match is case sensitive, so the
    // sockets' "_L" and "_R" are handled by their own test.
    const std::string Name = *Bone.ToString();
    if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_l") == 0)
    {
        return FName((Name.substr(0, Name.size() - 2) + "_r").c_str());
    }
    if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_r") == 0)
    {
        return FName((Name.substr(0, Name.size() - 2) + "_l").c_str());
    }
    return Bone;
}

/** Local bone transforms to component space. */
TArray<FTransform> ToComponentSpace(const FBoneContainer& Bones, const TArray<FTransform>& Local)
{
    // One pass is enough because a parent's index is lower than its children's, so
    // Component[Parent] is finished when a child reads it. The root has no parent and keeps its
    // local transform from the copy. The pose must list its bones by the same indices as the
    // reference skeleton.
    TArray<FTransform> Component = Local;
    const FReferenceSkeleton& Reference = Bones.GetReferenceSkeleton();
    for (int32 Bone = 0; Bone < Local.Num(); ++Bone)
    {
        const int32 Parent = Reference.GetParentIndex(Bone);
        if (Parent != INDEX_NONE)
        {
            // The bone's own transform is applied first and its parent's after it; the reversed
            // product would place the bone wrongly as soon as the parent is rotated.
            Component[Bone] = Local[Bone] * Component[Parent];
        }
    }
    return Component;
}

/** Mirrors Pose in place with the table's four operations: single bones first, then the pairs, each pair
 *  reading both bones before writing either, as the fighter's animation proxy does. */
void MirrorPose(const UQTVMirrorAnimationMirrorTable& Table, const FBoneContainer& Bones,
                TArray<FTransform>& Pose)
{
    // The table works on local transforms and needs the reference pose, since each bone is
    // mirrored relative to its own rest orientation. Pose must therefore be in local space,
    // indexed like this array.
    const TArray<FTransform>& Ref = Bones.GetRefPoseArray();
    for (const FQTVMirrorAnimationSingleBoneConfig& Single : Table.SingleBoneConfig)
    {
        const int32 I = Bones.GetPoseBoneIndexForBoneName(Single.BoneName);
        // A name in the table that the skeleton lacks is passed over here. The test that counts
        // the listed bones against the skeleton is the one that notices it.
        if (I == INDEX_NONE)
        {
            continue;
        }
        Pose[I].Rotation = Table.MirrorRotation(Pose[I].Rotation, Ref[I].Rotation, Single);
        // The flag governs single bones only. The pairs below exchange their locations whatever it
        // says.
        if (Table.MirrorLocationData)
        {
            Pose[I].Translation =
                Table.MirrorLocation(Pose[I].Translation, Ref[I].Translation, Ref[I].Rotation, Single);
        }
    }
    for (const FQTVMirrorAnimationDoubleBoneConfig& Pair : Table.DoubleBoneConfig)
    {
        const int32 A = Bones.GetPoseBoneIndexForBoneName(Pair.BoneAName);
        const int32 B = Bones.GetPoseBoneIndexForBoneName(Pair.BoneBName);
        // Rejects a missing bone, which is -1, and also index 0: the root has no other side to
        // trade with.
        if (A <= 0 || B <= 0)
        {
            continue;
        }
        // Copies and not references: A is overwritten first, and B must still be computed from A's
        // old transform.
        const FTransform SourceA = Pose[A];
        const FTransform SourceB = Pose[B];
        Pose[A].Rotation =
            Table.MirrorRotationToOtherPose(SourceB.Rotation, Ref[B].Rotation, Ref[A].Rotation, Pair);
        Pose[B].Rotation =
            Table.MirrorRotationToOtherPose(SourceA.Rotation, Ref[A].Rotation, Ref[B].Rotation, Pair);
        Pose[A].Translation =
            Table.MirrorLocationToOtherPose(SourceB.Translation, Ref[B].Translation, Ref[B].Rotation,
                                            Ref[A].Translation, Ref[A].Rotation, Pair);
        Pose[B].Translation =
            Table.MirrorLocationToOtherPose(SourceA.Translation, Ref[A].Translation, Ref[A].Rotation,
                                            Ref[B].Translation, Ref[B].Rotation, Pair);
        // Scale is traded between the sides unchanged, as it has no direction to reflect.
        Pose[A].Scale3D = SourceB.Scale3D;
        Pose[B].Scale3D = SourceA.Scale3D;
    }
}

/** Every key time of Sequence, both ends included. */
std::vector<float> KeyTimes(const UAnimSequence& Sequence)
{
    // N keys span N - 1 intervals. With 16 keys over 0.5 s, key 1 lies at 0.5 * 1 / 15, about
    // 0.033 s, and key 15 at 0.5 s. A single key would divide by zero, so it is placed at time 0,
    // and a sequence without keys gives an empty list.
    const int32 Keys = Sequence.GetNumberOfFrames();
    std::vector<float> Times;
    for (int32 Key = 0; Key < Keys; ++Key)
    {
        Times.push_back(Keys > 1
                            ? Sequence.SequenceLength * static_cast<float>(Key) / static_cast<float>(Keys - 1)
                            : 0.f);
    }
    return Times;
}

::testing::AssertionResult SamePose(const FBoneContainer& Bones, const TArray<FTransform>& Expected,
                                    const TArray<FTransform>& Actual)
{
    // Stops at the first bone that differs and names it in the failure. Scale is not compared.
    // Actual must hold at least as many bones as Expected, since the loop runs over the latter.
    for (int32 Bone = 0; Bone < Expected.Num(); ++Bone)
    {
        if (!Actual[Bone].Rotation.Equals(Expected[Bone].Rotation, RotationTolerance) ||
            !Actual[Bone].Translation.Equals(Expected[Bone].Translation, LocationToleranceCm))
        {
            return ::testing::AssertionFailure()
                   << *Bones.GetReferenceSkeleton().GetBoneName(Bone).ToString() << " is "
                   << Actual[Bone].ToString() << ", expected " << Expected[Bone].ToString();
        }
    }
    return ::testing::AssertionSuccess();
}

/** Whether Mirrored, in component space, puts every bone where the reflection of its counterpart in Pose is.
 */
::testing::AssertionResult IsMirrorImage(const FBoneContainer& Bones, const TArray<FTransform>& Pose,
                                         const TArray<FTransform>& Mirrored)
{
    // Compared in component space because the mid plane is defined there. A local transform is
    // relative to the parent, whose axes may point differently on the two sides, so local values
    // need not look like reflections even in a correct pose.
    const TArray<FTransform> Original = ToComponentSpace(Bones, Pose);
    const TArray<FTransform> Image = ToComponentSpace(Bones, Mirrored);
    const FReferenceSkeleton& Reference = Bones.GetReferenceSkeleton();
    for (int32 Bone = 0; Bone < Original.Num(); ++Bone)
    {
        // For "hand_l" this finds "hand_r", and for a bone on the mid plane the bone itself. A
        // missing partner is reported as a failure, before the index could be used.
        const int32 Counterpart = Reference.FindBoneIndex(CounterpartName(Reference.GetBoneName(Bone)));
        if (Counterpart == INDEX_NONE)
        {
            return ::testing::AssertionFailure()
                   << *Reference.GetBoneName(Bone).ToString() << " has no counterpart";
        }
        const FVector Location = ReflectLocation(Original[Counterpart].Translation);
        const FQuat Rotation = ReflectRotation(Original[Counterpart].Rotation);
        if (!Image[Bone].Translation.Equals(Location, LocationToleranceCm) ||
            !Image[Bone].Rotation.Equals(Rotation, RotationTolerance))
        {
            return ::testing::AssertionFailure()
                   << *Reference.GetBoneName(Bone).ToString() << " is mirrored to " << Image[Bone].ToString()
                   << ", its counterpart's reflection is " << FTransform(Rotation, Location).ToString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Runs each test once per demo form. The parameter is the name of the form's folder below
// AnimationsPath, and the skeleton, mirror table and bone container are common to all forms.
class FDemoAnimationContentTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The error list is shared by the whole process. Clearing it before loading means that
        // what a test prints, or expects to be empty, comes from its own loads.
        FContentLoader::Get().ClearErrors();
        Skeleton = LoadObject<USkeleton>(nullptr, SkeletonPath);
        Table = LoadObject<UQTVMirrorAnimationMirrorTable>(nullptr, MirrorTablePath);
        ASSERT_TRUE(Skeleton && Table) << *DescribeLoadErrors();
        // Must follow the assertion, because the container is built from the skeleton. A failed
        // assertion leaves SetUp before this line.
        Bones.InitializeTo(Skeleton);
    }
    void TearDown() override { FContentLoader::Get().ClearErrors(); }

    // For the form Kael, "Idle" gives /Game/Fighters/Common/Animations/Kael/Idle. Names may
    // contain a subfolder.
    FString AnimationPath(const std::string& Name) const
    {
        return FString((AnimationsPath + std::string(GetParam()) + "/" + Name).c_str());
    }

    UBlendSpace* LoadFlightBlendSpace() const
    {
        return LoadObject<UBlendSpace>(nullptr, AnimationPath("FlightBlendSpace"));
    }

    /** Every sequence of the fighter: the slots, then the flight blend space's samples. */
    std::vector<std::pair<std::string, UAnimSequence*>> LoadAllSequences() const
    {
        // A slot that fails to load is still listed, with a null sequence, so callers have to
        // check each entry. A missing blend space only shortens the list. Slots go by their short
        // names and flight samples by their full path, which the loop test relies on to tell them
        // apart.
        std::vector<std::pair<std::string, UAnimSequence*>> All;
        for (const FSlot& Slot : Slots)
        {
            All.emplace_back(Slot.Name, LoadObject<UAnimSequence>(nullptr, AnimationPath(Slot.Name)));
        }
        if (const UBlendSpace* Flight = LoadFlightBlendSpace())
        {
            for (const FBlendSample& Sample : Flight->SampleData)
            {
                All.emplace_back(*Sample.Animation->GetPathName(), Sample.Animation);
            }
        }
        return All;
    }

    TArray<FTransform> SamplePose(const UAnimSequence& Sequence, float Time) const
    {
        // The pose refers to the fixture's bone container, which must already be initialized. What
        // is returned is a copy in local space, one transform per bone.
        FCompactPose Pose;
        Pose.SetBoneContainer(&Bones);
        Sequence.GetAnimationPose(Pose, Time);
        return Pose.GetBones();
    }

    // A member, so it exists before SetUp loads the first asset and lasts until the test is over.
    FProjectContentRoot ContentRoot;
    USkeleton* Skeleton = nullptr;
    UQTVMirrorAnimationMirrorTable* Table = nullptr;
    FBoneContainer Bones;
};
} // namespace

TEST_P(FDemoAnimationContentTest, EverySlotLoadsForTheCommonSkeletonAtThirtyKeysASecond)
{
    for (const FSlot& Slot : Slots)
    {
        SCOPED_TRACE(Slot.Name);
        const UAnimSequence* Sequence = LoadObject<UAnimSequence>(nullptr, AnimationPath(Slot.Name));
        // Fatal, because the lines below dereference the sequence. The remaining slots are then
        // not looked at in this run.
        ASSERT_NE(Sequence, nullptr) << *DescribeLoadErrors();
        EXPECT_EQ(Sequence->GetSkeleton(), Skeleton);
        // Only the transformations hit: their burst. The moves' attacks are in the move animations.
        const bool bBursts = std::string(Slot.Name) == "Transformation" ||
                             std::string(Slot.Name) == "Transformation_Cinematic";
        EXPECT_EQ(Sequence->Notifies.Num(), bBursts ? 1 : 0);
        // Rounded because a length stored as a float need not be an exact multiple of 1/30 s;
        // truncating could lose a key.
        const int32 ExpectedKeys = FMath::RoundToInt(Sequence->SequenceLength * KeysPerSecond) + 1;
        EXPECT_EQ(Sequence->NumberOfKeys, ExpectedKeys);
        EXPECT_EQ(Sequence->GetNumberOfFrames(), ExpectedKeys);
        const FLengthRange Range = RangeOf(Slot.Length);
        EXPECT_GE(Sequence->SequenceLength, Range.Min);
        EXPECT_LE(Sequence->SequenceLength, Range.Max);
    }
    // Catches problems that were recorded while an asset still loaded, which the null checks above
    // would let through.
    EXPECT_TRUE(FContentLoader::Get().GetErrors().IsEmpty()) << *DescribeLoadErrors();
}

TEST_P(FDemoAnimationContentTest, RootMotionMovesOnlyTheMovingSlotsTheirWay)
{
    for (const FSlot& Slot : Slots)
    {
        SCOPED_TRACE(Slot.Name);
        const UAnimSequence* Sequence = LoadObject<UAnimSequence>(nullptr, AnimationPath(Slot.Name));
        ASSERT_NE(Sequence, nullptr) << *DescribeLoadErrors();
        const bool bMoves = !Slot.Travel.IsNearlyZero();
        EXPECT_EQ(Sequence->HasRootMotion(), bMoves);
        // Taken over the whole length, so a sequence that moves out and returns counts as not
        // moving, although the flag checked above would still give it away.
        const FVector Travel = Sequence->ExtractRootMotion(0.f, Sequence->SequenceLength, Bones);
        if (bMoves)
        {
            // Both sides are normalized, so the distance is free but the direction is not. For Up
            // + Forward the expected direction is (0, 0.707, 0.707), so the climb has to equal the
            // advance.
            EXPECT_TRUE(Travel.GetSafeNormal().Equals(Slot.Travel.GetSafeNormal(), 1e-3f))
                << Travel.ToString();
        }
        else
        {
            EXPECT_TRUE(Travel.IsNearlyZero()) << Travel.ToString();
        }
    }
}

TEST_P(FDemoAnimationContentTest, LoopsEndOnTheirFirstPose)
{
    for (const auto& [Name, Sequence] : LoadAllSequences())
    {
        SCOPED_TRACE(Name);
        ASSERT_NE(Sequence, nullptr) << *DescribeLoadErrors();
        // Flight samples carry their full path as name, and the folder in it marks them. They have
        // no row in Slots and would otherwise be skipped, though flight plays them looping.
        const bool bFlightSample = Name.find("/Flight/") != std::string::npos;
        const bool bLoops =
            bFlightSample ||
            std::any_of(std::begin(Slots), std::end(Slots),
                        [&](const FSlot& Slot) { return Name == Slot.Name && Slot.Length == ELength::Loop; });
        if (bLoops)
        {
            // Compares the pose at time 0 with the one at the full length. If they differed, the
            // fighter would jump at every wrap of the loop.
            EXPECT_TRUE(
                SamePose(Bones, SamplePose(*Sequence, 0.f), SamplePose(*Sequence, Sequence->SequenceLength)));
        }
    }
}

TEST_P(FDemoAnimationContentTest, FlightBlendSpaceHasALoopAtEveryGridPointOfTheFlightSpeeds)
{
    const UBlendSpace* Flight = LoadFlightBlendSpace();
    ASSERT_NE(Flight, nullptr) << *DescribeLoadErrors();
    EXPECT_EQ(Flight->GetSkeleton(), Skeleton);
    ASSERT_EQ(Flight->BlendParameters.Num(), 2);
    // The fighter's flight input is its speed, clamped to its top flight speed either way.
    const float TopSpeed = AKVRPawn::StaticClass()->GetDefaultObject<AKVRPawn>()->FlightMovementSpeed;
    // The axes must span exactly the range of the input. A narrower one would reach its outermost
    // sample before top speed, and a wider one would never show that sample at full weight.
    for (const FBlendParameter& Axis : Flight->BlendParameters)
    {
        EXPECT_FLOAT_EQ(Axis.Min, -TopSpeed) << *Axis.DisplayName;
        EXPECT_FLOAT_EQ(Axis.Max, TopSpeed) << *Axis.DisplayName;
    }
    const FBlendParameter& X = Flight->BlendParameters[0];
    const FBlendParameter& Y = Flight->BlendParameters[1];
    // GridNum counts intervals, so an axis has GridNum + 1 points and the loop includes the last.
    // Four intervals from -S to S, for example, give points at -S, -S/2, 0, S/2 and S.
    for (int32 GridX = 0; GridX <= X.GridNum; ++GridX)
    {
        for (int32 GridY = 0; GridY <= Y.GridNum; ++GridY)
        {
            const FVector Point(
                X.Min + (X.Max - X.Min) * static_cast<float>(GridX) / static_cast<float>(X.GridNum),
                Y.Min + (Y.Max - Y.Min) * static_cast<float>(GridY) / static_cast<float>(Y.GridNum), 0.f);
            FBlendSampleWeights Weights;
            Flight->GetSamplesFromBlendInput(Point, Weights);
            // On a point that has its own sample the blend needs nothing else, so it returns one
            // sample at full weight. More than one means that the neighbours are filling a gap.
            // Fatal, because the next line reads the first weight.
            ASSERT_EQ(Weights.Num, 1) << "no sample of its own at " << Point.ToString();
            EXPECT_FLOAT_EQ(Weights.Samples[0].Weight, 1.f);
        }
    }
    const float Length = Flight->SampleData[0].Animation->SequenceLength;
    for (const FBlendSample& Sample : Flight->SampleData)
    {
        // With one common length the samples reach the same phase together, so blending them does
        // not mix different moments of the loop.
        EXPECT_FLOAT_EQ(Sample.Animation->SequenceLength, Length) << "samples play in step";
    }
}

// Needs no content, so it is a plain test outside the fixture. The static assertion on Slots
// compares only the counts; this one catches a misspelt, doubled or misplaced row.
TEST(FDemoAnimationSlotsTest, TheRowsNameTheFightersSequenceSlotsInTheListsOrder)
{
    std::vector<std::string> Expected;
    for (const char* Name : AKVRPawn::AnimationSlotNames)
    {
        // Names are compared as strings, since comparing the character pointers would only compare
        // addresses.
        if (std::string(Name) != BlendSpaceSlot &&
            std::none_of(std::begin(UnmadeSlots), std::end(UnmadeSlots),
                         [&](const char* Unmade) { return std::string(Unmade) == Name; }))
        {
            Expected.emplace_back(Name);
        }
    }
    std::vector<std::string> Rows;
    for (const FSlot& Slot : Slots)
    {
        Rows.emplace_back(Slot.Name);
    }
    EXPECT_EQ(Rows, Expected);
}

TEST_P(FDemoAnimationContentTest, EveryFileIsASlotAFlightSampleOrAMove)
{
    // Collects every asset name allowed in the form's folder, relative to that folder and without
    // extension, then walks the files on disk. The check runs one way: a file must be known, while
    // a known name without a file is left to the tests that load it.
    std::set<std::string> Known;
    for (const FSlot& Slot : Slots)
    {
        Known.insert(Slot.Name);
    }
    Known.insert("FlightBlendSpace");
    // The transformed forms' classes hold a clip of their return to the normal form.
    Known.insert("Detransform");
    const UBlendSpace* Flight = LoadFlightBlendSpace();
    ASSERT_NE(Flight, nullptr) << *DescribeLoadErrors();
    const std::string Prefix = std::string(AnimationsPath) + GetParam() + "/";
    for (const FBlendSample& Sample : Flight->SampleData)
    {
        // Uses the package name, which has no object name after a dot, and cuts off the form's
        // folder. A sample below /Game/Fighters/Common/Animations/Kael/Flight/ is thus known as
        // "Flight/" and its file name.
        Known.insert(std::string(*Sample.Animation->GetOutermost()->GetName()).substr(Prefix.size()));
    }
    // The move animations are named after the move nodes of the fighter's network.
    const UMoveNetwork* Network =
        LoadObject<UMoveNetwork>(nullptr, FString(DemoMoveNetworkPath(GetParam()).c_str()));
    ASSERT_NE(Network, nullptr) << *DescribeLoadErrors();
    for (const UMNNode* Node : Network->AllNodes)
    {
        // The network holds other kinds of nodes too, and only move nodes have an animation named
        // after them.
        if (Cast<UMNNode_Move>(Node))
        {
            Known.insert("Moves/" + std::string(*Node->GetName()));
        }
    }
    const std::filesystem::path Directory =
        std::filesystem::path(*FPaths::ProjectContentDir()) / "Fighters/Common/Animations" / GetParam();
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(Directory))
    {
        if (Entry.is_regular_file())
        {
            // Brings the path on disk into the form of the known names: relative, without
            // extension and with forward slashes on every platform, for example "Moves/" and the
            // node's name.
            const std::string Asset =
                Entry.path().lexically_relative(Directory).replace_extension().generic_string();
            EXPECT_TRUE(Known.count(Asset) == 1) << Asset << " is left over from an older set";
        }
    }
}

TEST_P(FDemoAnimationContentTest, MirroringAnyPoseGivesItsMirrorImageAndTwiceGivesItBack)
{
    for (const auto& [Name, Sequence] : LoadAllSequences())
    {
        ASSERT_NE(Sequence, nullptr) << Name << "\n" << *DescribeLoadErrors();
        // Sampling on the keys tests the stored values themselves, with no interpolation between
        // them. Both ends are included.
        for (const float Time : KeyTimes(*Sequence))
        {
            SCOPED_TRACE(Name + " at " + std::to_string(Time));
            const TArray<FTransform> Pose = SamplePose(*Sequence, Time);
            TArray<FTransform> Mirrored = Pose;
            MirrorPose(*Table, Bones, Mirrored);
            ASSERT_TRUE(IsMirrorImage(Bones, Pose, Mirrored));
            TArray<FTransform> Back = Mirrored;
            // Mirroring is its own inverse. This second pass also exposes errors the first
            // comparison cannot see, since it checks the local transforms and not only the
            // component-space result.
            MirrorPose(*Table, Bones, Back);
            ASSERT_TRUE(SamePose(Bones, Pose, Back));
        }
    }
}

TEST_P(FDemoAnimationContentTest, MirroredIdlePutsTheLeftHandWhereTheRightHandWas)
{
    const UAnimSequence* Idle = LoadObject<UAnimSequence>(nullptr, AnimationPath("Idle"));
    ASSERT_NE(Idle, nullptr) << *DescribeLoadErrors();
    const int32 LeftHand = Bones.GetPoseBoneIndexForBoneName("hand_l");
    const int32 RightHand = Bones.GetPoseBoneIndexForBoneName("hand_r");
    ASSERT_TRUE(LeftHand != INDEX_NONE && RightHand != INDEX_NONE);
    // The middle of the loop, away from the shared first and last pose.
    const TArray<FTransform> Pose = SamplePose(*Idle, Idle->SequenceLength * 0.5f);
    TArray<FTransform> Mirrored = Pose;
    MirrorPose(*Table, Bones, Mirrored);
    const TArray<FTransform> Before = ToComponentSpace(Bones, Pose);
    const TArray<FTransform> After = ToComponentSpace(Bones, Mirrored);
    // A guard on the test itself. If the hands already mirrored each other to within 1 cm, a table
    // that did nothing would pass the two checks below.
    ASSERT_FALSE(Before[LeftHand].Translation.Equals(ReflectLocation(Before[RightHand].Translation), 1.f))
        << "the guard holds the hands asymmetrically, so the check below means something";
    EXPECT_TRUE(After[LeftHand].Translation.Equals(ReflectLocation(Before[RightHand].Translation),
                                                   LocationToleranceCm))
        << After[LeftHand].Translation.ToString() << " vs " << Before[RightHand].Translation.ToString();
    EXPECT_TRUE(After[RightHand].Translation.Equals(ReflectLocation(Before[LeftHand].Translation),
                                                    LocationToleranceCm));
}

// Each form becomes its own set of tests with the form's name as suffix. Google Test accepts only
// letters, digits and underscores there, so the entries of DemoForms have to keep to that.
INSTANTIATE_TEST_SUITE_P(DemoFighters, FDemoAnimationContentTest, ::testing::ValuesIn(DemoForms),
                         [](const ::testing::TestParamInfo<const char*>& Info)
                         { return std::string(Info.param); });

namespace
{
// Checks the assets all forms share, so it needs no parameter and loads each of them once per
// test. It adds the mesh, whose sockets give named points on the body.
class FDemoSkeletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Skeleton = LoadObject<USkeleton>(nullptr, SkeletonPath);
        Mesh = LoadObject<USkeletalMesh>(nullptr, MeshPath);
        Table = LoadObject<UQTVMirrorAnimationMirrorTable>(nullptr, MirrorTablePath);
        ASSERT_TRUE(Skeleton && Mesh && Table);
        Bones.InitializeTo(Skeleton);
    }

    /** The socket's location in component space in the reference pose. */
    FVector SocketLocation(FName SocketName) const
    {
        const USkeletalMeshSocket* Socket = Mesh->FindSocket(SocketName);
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here and the origin returned, so the calling test fails and still runs to its
        // end.
        if (!Socket)
        {
            ADD_FAILURE() << "no socket " << *SocketName.ToString();
            return FVector::ZeroVector;
        }
        const TArray<FTransform> Reference = ToComponentSpace(Bones, Bones.GetRefPoseArray());
        const int32 Bone = Bones.GetPoseBoneIndexForBoneName(Socket->BoneName);
        // Carries the offset from the bone's space to component space. The socket's own rotation
        // is not needed, as it does not move the socket's origin.
        return Reference[Bone].TransformPosition(Socket->RelativeLocation);
    }

    FProjectContentRoot ContentRoot;
    USkeleton* Skeleton = nullptr;
    USkeletalMesh* Mesh = nullptr;
    UQTVMirrorAnimationMirrorTable* Table = nullptr;
    FBoneContainer Bones;
};
} // namespace

// The other tests take these axes for granted: ReflectLocation negates X as the sideways axis, and
// the dashes measure their travel along +Y.
TEST_F(FDemoSkeletonTest, ReferencePoseStandsUprightFacingPlusYWithTheLeftSideAtPlusX)
{
    const FVector Head = SocketLocation("HeadSocket");
    const FVector LeftToe = SocketLocation("Foot_LSocket");
    const FVector LeftAnkle =
        ToComponentSpace(Bones, Bones.GetRefPoseArray())[Bones.GetPoseBoneIndexForBoneName("foot_l")]
            .Translation;
    EXPECT_GT(Head.Z, 150.f) << "upright";
    EXPECT_NEAR(LeftToe.Z, 0.f, 1.f) << "the feet stand on the root's floor";
    EXPECT_GT(LeftToe.Y, LeftAnkle.Y) << "the toes point to +Y";
    EXPECT_GT(SocketLocation("Hand_LSocket").X, 0.f) << "the left side is +X";
}

TEST_F(FDemoSkeletonTest, MirroringTheReferencePoseGivesTheReferencePose)
{
    TArray<FTransform> Pose = Bones.GetRefPoseArray();
    MirrorPose(*Table, Bones, Pose);
    // Holds only if the rest pose is symmetric and the table fits it. A bone that moves here
    // points to a wrong entry for it, before any animation is involved.
    EXPECT_TRUE(SamePose(Bones, Bones.GetRefPoseArray(), Pose));
    EXPECT_TRUE(IsMirrorImage(Bones, Bones.GetRefPoseArray(), Pose))
        << "left and right limbs mirror each other";
}

TEST_F(FDemoSkeletonTest, MirrorTableMirrorsEveryBoneExactlyOnce)
{
    std::vector<FName> Listed;
    for (const FQTVMirrorAnimationSingleBoneConfig& Single : Table->SingleBoneConfig)
    {
        Listed.push_back(Single.BoneName);
    }
    for (const FQTVMirrorAnimationDoubleBoneConfig& Pair : Table->DoubleBoneConfig)
    {
        // A bone without a side suffix is its own counterpart, so pairing it with some other bone
        // fails here.
        EXPECT_EQ(CounterpartName(Pair.BoneAName), Pair.BoneBName)
            << "a pair is a left bone and its right one";
        Listed.push_back(Pair.BoneAName);
        Listed.push_back(Pair.BoneBName);
    }
    const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
    // The total alone would accept one bone listed twice and another left out, so the loop below
    // also counts each name. A bone listed twice would be mirrored twice and end up where it
    // began.
    EXPECT_EQ(static_cast<int32>(Listed.size()), Reference.GetNum());
    for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
    {
        EXPECT_EQ(std::count(Listed.begin(), Listed.end(), Reference.GetBoneName(Bone)), 1)
            << *Reference.GetBoneName(Bone).ToString();
    }
}

TEST_F(FDemoSkeletonTest, SocketsOfTheTwoSidesSitOnMirroredPoints)
{
    for (const USkeletalMeshSocket* Socket : Mesh->Sockets)
    {
        const std::string Name = *Socket->SocketName.ToString();
        SCOPED_TRACE(Name);
        const size_t Side = Name.find("_L");
        if (Side != std::string::npos)
        {
            // Replaces just the two characters of the side: "Hand_LSocket" becomes "Hand_RSocket".
            // If that socket does not exist, SocketLocation records the failure. The right sockets
            // are checked through their left partners and skipped by the branch below.
            const FName Other((Name.substr(0, Side) + "_R" + Name.substr(Side + 2)).c_str());
            EXPECT_TRUE(
                SocketLocation(Socket->SocketName).Equals(ReflectLocation(SocketLocation(Other)), 1e-3f));
        }
        else if (Name.find("_R") == std::string::npos)
        {
            EXPECT_NEAR(SocketLocation(Socket->SocketName).X, 0.f, 1e-3f) << "on the mid plane";
        }
    }
}

namespace
{
// Joins a running world with the bundled content, so the real mesh and animations can be put on
// spawned fighters.
class FDemoMeshFacingTest : public FGameTestWorld
{
protected:
    FProjectContentRoot ContentRoot;
};
} // namespace

TEST_F(FDemoMeshFacingTest, ToesPointTheWayTheFighterFaces)
{
    USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, MeshPath);
    ASSERT_NE(Mesh, nullptr);
    SpawnFighters();
    First->SkeletalMesh->SetSkeletalMesh(Mesh);
    for (const bool bFacingRight : {true, false})
    {
        SCOPED_TRACE(bFacingRight ? "facing right" : "facing left");
        First->MovementComponent->bIsFacingRight = bFacingRight;
        // Setting the flag alone turns nothing. The facing has to be applied to the mesh first and
        // the bones recomputed after it, or the sockets read below would still be those of the
        // previous facing.
        First->RefreshFacing();
        First->SkeletalMesh->RefreshBoneTransforms();
        const FVector Toe = First->SkeletalMesh->GetSocketTransform("Foot_LSocket").GetLocation();
        const FVector Ankle = First->SkeletalMesh->GetSocketTransform("foot_l").GetLocation();
        // The dot product gives how far the toes reach ahead of the ankle. The actor's forward
        // vector does not turn with the facing, only the mesh does, so the sign is reversed for
        // the left-facing round.
        const float Along = (Toe - Ankle) | First->GetActorForwardVector();
        EXPECT_GT(bFacingRight ? Along : -Along, 5.f);
    }
}

TEST_F(FDemoMeshFacingTest, DashesMoveTheFighterTheWayItFacesOrAway)
{
    USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, MeshPath);
    UAnimSequence* DashFW = LoadObject<UAnimSequence>(nullptr, FString(AnimationsPath) + "Kael/DashFW");
    UAnimSequence* DashBW = LoadObject<UAnimSequence>(nullptr, FString(AnimationsPath) + "Kael/DashBW");
    ASSERT_TRUE(Mesh && DashFW && DashBW);
    // Far enough apart not to collide dashing in, close enough to stay within the fighters' distance limit
    // dashing out.
    struct FDashCase
    {
        UAnimSequence* Dash;
        float Apart;
    };
    for (const auto& [Dash, Apart] : {FDashCase{DashFW, 600.f}, FDashCase{DashBW, 300.f}})
    {
        SCOPED_TRACE(*Dash->GetName());
        // Places the pair symmetrically about X = 0: at -300 and 300 for the forward dash, at -150
        // and 150 for the backward one.
        SpawnFighters(-Apart * 0.5f, Apart * 0.5f);
        float Start[2];
        AKVRTestFighter* const Pair[2] = {First, Second};
        for (int32 Index = 0; Index < 2; ++Index)
        {
            Pair[Index]->SkeletalMesh->SetSkeletalMesh(Mesh);
            Pair[Index]->RefreshFacing();
            ASSERT_TRUE(Pair[Index]->PlayAnim(Dash, false, -1.f, 0.f, 0.f, false, true));
            // Read after the mesh, facing and animation are set, so only the movement of the dash
            // itself is measured.
            Start[Index] = Pair[Index]->GetActorLocation().X;
        }
        // Rounds up so that the last partial frame is played too, and adds two frames for the
        // movement to finish.
        Step(FMath::CeilToInt(Dash->SequenceLength / GameTestStep) + 2);
        // The root's travel along the mesh's +Y, the way the fighter faces; the last eased-out sliver of a
        // frame may be left over when the animation ends.
        const float Travel =
            Dash->ExtractRootMotion(0.f, Dash->SequenceLength, First->SkeletalMesh->GetBoneContainer()).Y;
        EXPECT_GT(Dash == DashFW ? Travel : -Travel, 0.f);
        // Both fighters play the same sequence, and the facing decides the sign. A travel of 100
        // must move First by +100 and Second by -100, each within 2.
        EXPECT_NEAR(First->GetActorLocation().X - Start[0], Travel, FMath::Abs(Travel) * 0.02f)
            << "facing right";
        EXPECT_NEAR(Second->GetActorLocation().X - Start[1], -Travel, FMath::Abs(Travel) * 0.02f)
            << "facing left";
        // The next round spawns a new pair. Leaving this one would put four fighters in the world,
        // where they could collide.
        First->Destroy();
        Second->Destroy();
    }
}

TEST_F(FDemoMeshFacingTest, ALeftFacingFighterShowsTheMirrorImageOfTheRightFacingOne)
{
    USkeletalMesh* Mesh = LoadObject<USkeletalMesh>(nullptr, MeshPath);
    UQTVMirrorAnimationMirrorTable* Table =
        LoadObject<UQTVMirrorAnimationMirrorTable>(nullptr, MirrorTablePath);
    UAnimSequence* Idle = LoadObject<UAnimSequence>(nullptr, FString(AnimationsPath) + "Kael/Idle");
    ASSERT_TRUE(Mesh && Table && Idle);
    // Turned by a mirror scale the left-facing mesh draws each bone where the reflection of the same bone is;
    // mirrored through the table its bones trade sides, so each is where its counterpart's reflection is.
    for (const bool bMirrored : {false, true})
    {
        SCOPED_TRACE(bMirrored ? "mirrored through the table" : "turned by a mirror scale");
        // The spots at -150 and 150 are reflections of each other across X = 0. That lets the
        // locations below be compared directly, by negating X, without first taking them relative
        // to each fighter.
        SpawnFighters(-150.f, 150.f);
        // Set up after the spawn turned it with a mirror scale, which a mirrored fighter never has.
        Second->bMirrored = bMirrored;
        Second->SkeletalMesh->SetRelativeScale3D(FVector::OneVector);
        for (AKVRTestFighter* Fighter : {First, Second})
        {
            Fighter->SkeletalMesh->SetSkeletalMesh(Mesh);
            // Comes after bMirrored is set, because that flag decides whether the left-facing
            // fighter is turned by a scale or left to the table.
            Fighter->RefreshFacing();
            ASSERT_TRUE(Fighter->PlayAnim(Idle, true, -1.f, 0.f, 0.f, false, true));
            // What the fighter's start of play hands over, given to the instance the animation runs on.
            Fighter->SkeletalMesh->GetCustomProxy()->MirrorTable = Table;
        }
        // Both fighters started the same loop in the same frame, so after any number of steps they
        // show the same moment of it and their poses can be compared.
        Step(10);
        for (int32 Bone = 0; Bone < First->SkeletalMesh->GetNumBones(); ++Bone)
        {
            const FName Name = First->SkeletalMesh->GetBoneName(Bone);
            // With the scale, the right-facing fighter's "hand_l" is matched with the other's
            // "hand_l"; with the table it is matched with "hand_r". Bones on the mid plane are
            // matched with themselves in both rounds.
            const FName Shown = bMirrored ? CounterpartName(Name) : Name;
            const FVector Right = First->SkeletalMesh->GetBoneTransform(Bone).GetLocation();
            const FVector Left =
                Second->SkeletalMesh->GetBoneTransform(Second->SkeletalMesh->GetBoneIndex(Shown))
                    .GetLocation();
            EXPECT_TRUE(Left.Equals(FVector(-Right.X, Right.Y, Right.Z), LocationToleranceCm))
                << *Shown.ToString() << " of the left-facing fighter is at " << Left.ToString() << ", "
                << *Name.ToString() << " of the right-facing one at " << Right.ToString();
        }
        // Each round needs a fresh pair, since the mirrored flag, the scale and the table handed
        // to the proxy would otherwise carry over.
        First->Destroy();
        Second->Destroy();
    }
}
