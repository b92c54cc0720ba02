// Frame-data assets: trigger defaults, the reflected interface, fitting frames to the animation, and content
// files.
#include "Animation/BlendSpace.h"
#include "FrameDataTestTypes.h"
#include "Support/Content/TempContent.h"

#include "Assets/AssetLoader.h"
#include "FrameDataRuntime/FDAnimInstance.h"
#include "FrameDataRuntime/FDTrigger.h"
#include "FrameDataRuntime/FrameData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the trigger classes' defaults and property flags, the fitting of frames to an animation,
// and the loading of frame-data assets from JSON. The plain tests read class defaults and
// reflection data. The refresh fixture holds one new UFrameData per test, sets its Animation and
// calls RefreshFrames, then compares frames and timing. The content fixture writes files, loads
// them under /Game and purges the packages afterwards, so that a later load of the same path
// starts afresh. AccessMask narrows flag comparisons to the four edit and Blueprint bits, so other
// flags on a property can't fail them.
constexpr EPropertyFlags AccessMask = CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly;

// Lists just the properties that Type itself declares, in stored order. Inherited ones are left
// out: Duration belongs to UFDTrigger and so doesn't appear in the hitbox list.
std::vector<std::string> PropertyNames(const UStruct* Type)
{
    std::vector<std::string> Names;
    for (const FProperty* Property : Type->GetOwnProperties())
    {
        Names.push_back(Property->GetName().ToStdString());
    }
    return Names;
}
} // namespace

TEST(FDTrigger, HitboxDefaultsDescribeAnOrdinaryHit)
{
    // Reads the class default object, so a changed default in the trigger class shows up here
    // without an instance being made.
    const UFDTrigger_Hitbox* Hitbox = GetDefault<UFDTrigger_Hitbox>();
    EXPECT_EQ(Hitbox->Duration, 0);
    EXPECT_EQ(Hitbox->Radius, 20.f);
    EXPECT_EQ(Hitbox->HalfHeight, 20.f);
    EXPECT_FALSE(Hitbox->bGrabMode);
    EXPECT_EQ(Hitbox->Location, FVector(0.f, 0.f, 0.f));
    EXPECT_EQ(Hitbox->Rotation, FRotator(0.f, 0.f, 0.f));
    EXPECT_TRUE(Hitbox->SocketName.IsNone());
    EXPECT_EQ(Hitbox->HitParticle, nullptr);
    EXPECT_EQ(Hitbox->HitSound, nullptr);
    EXPECT_EQ(Hitbox->Damage, 50000);
    EXPECT_EQ(Hitbox->HitStun, 0.5f);
    EXPECT_EQ(Hitbox->SelfHitLag, 0.1f);
    EXPECT_EQ(Hitbox->OpponentHitLag, 0.1f);
    EXPECT_EQ(Hitbox->BlockStun, 0.1f) << "shorter than the notify's 0.5";
    EXPECT_EQ(Hitbox->PushFactor, 1.f);
    EXPECT_EQ(Hitbox->Freeze, 0.f);
    // The four flags share one check, so a failure says that one of them is set but not which.
    EXPECT_FALSE(Hitbox->bOffTheGround || Hitbox->bOverhead || Hitbox->bAutoPerformChildMove ||
                 Hitbox->bForceTryPostLaunchJump);
    EXPECT_EQ(Hitbox->LaunchSpeed, FVector2D(2.f, 2.f));
    EXPECT_EQ(GetDefault<UFDTrigger_Particle>()->HitParticle, nullptr);
    EXPECT_EQ(GetDefault<UFDTrigger_Sound>()->SoundAsset, nullptr);
    EXPECT_EQ(NewObject<UFDTrigger>(), nullptr) << "the base trigger is abstract";
}

TEST(FDTrigger, ReflectedInStoredOrderWithTheirAccess)
{
    // The vectors compare element by element, so a property that is moved, renamed or added fails
    // here as well as one that is removed.
    EXPECT_EQ(PropertyNames(UFDTrigger_Hitbox::StaticClass()),
              (std::vector<std::string>{"Radius",      "HalfHeight",
                                        "bGrabMode",   "Location",
                                        "Rotation",    "SocketName",
                                        "HitParticle", "HitSound",
                                        "Damage",      "HitStun",
                                        "SelfHitLag",  "OpponentHitLag",
                                        "BlockStun",   "PushFactor",
                                        "Freeze",      "bOffTheGround",
                                        "bOverhead",   "bAutoPerformChildMove",
                                        "LaunchSpeed", "bForceTryPostLaunchJump"}));
    // The masked flags must equal CPF_Edit exactly. A property that also carried CPF_EditConst or
    // a Blueprint bit would fail, not just one that lacks CPF_Edit.
    for (const FProperty* Property : UFDTrigger_Hitbox::StaticClass()->GetOwnProperties())
    {
        EXPECT_EQ(Property->GetPropertyFlags() & AccessMask, CPF_Edit)
            << *Property->GetName() << ": no Blueprint access";
    }
    struct FCase
    {
        UStruct* Type;
        const char* Name;
        EPropertyFlags Access;
    };
    // CPF_None for FrameData means that the property is reflected but has none of the four masked
    // bits, unlike Animation beside it.
    const FCase Cases[] = {
        {UFDTrigger::StaticClass(), "Duration", CPF_Edit | CPF_BlueprintVisible},
        {UFDTrigger_Particle::StaticClass(), "HitParticle", CPF_Edit | CPF_BlueprintVisible},
        {UFDTrigger_Sound::StaticClass(), "SoundAsset", CPF_Edit | CPF_BlueprintVisible},
        {UFrameData::StaticClass(), "Animation", CPF_Edit | CPF_BlueprintVisible},
        {UFrameData::StaticClass(), "FrameData", CPF_None},
        {FFDFrame::StaticStruct(), "Triggers", CPF_Edit | CPF_BlueprintVisible},
    };
    for (const FCase& Case : Cases)
    {
        const FProperty* Property = Case.Type->FindPropertyByName(Case.Name);
        // Stops the test on a missing property, because the next line dereferences the pointer.
        ASSERT_NE(Property, nullptr) << Case.Name;
        EXPECT_EQ(Property->GetPropertyFlags() & AccessMask, Case.Access) << Case.Name;
    }
    EXPECT_EQ(PropertyNames(UFrameData::StaticClass()), (std::vector<std::string>{"Animation", "FrameData"}))
        << "the play length and half-frame time are neither reflected nor saved";
    EXPECT_EQ(FFDFrame::StaticStruct()->GetPathName(), FString("/Script/FrameDataRuntime.FDFrame"));
    EXPECT_TRUE(UFDTrigger::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    // RefreshFrames is a plain C++ method, so the class declares no reflected function.
    EXPECT_TRUE(UFrameData::StaticClass()->GetOwnFunctions().IsEmpty());
    EXPECT_TRUE(UFDAnimInstance::StaticClass()->IsChildOf<UAnimSingleNodeInstance>());
    EXPECT_TRUE(UFDAnimInstance::StaticClass()->HasAnyClassFlags(CLASS_Transient));
    EXPECT_TRUE(UFDAnimInstance::StaticClass()->GetOwnProperties().IsEmpty());
    EXPECT_EQ(UFDAnimInstance::StaticClass()->GetPathName(),
              FString("/Script/FrameDataRuntime.FDAnimInstance"));
}

namespace
{
/** A frame-data asset and the animations it is refreshed against. */
class FrameDataRefresh : public ::testing::Test
{
protected:
    void TearDown() override { FrameData->MarkPendingKill(); }

    // Frames and Length are independent, so a test can pair a count with a length that no real
    // clip would have, such as -4 frames over 0.5 seconds.
    UFDTestSequence* Sequence(int32 Frames, float Length)
    {
        UFDTestSequence* Made = NewObject<UFDTestSequence>(FrameData);
        Made->Frames = Frames;
        Made->SequenceLength = Length;
        return Made;
    }
    /** Frames 0 to Count-1, each with a trigger of its own whose Duration is its index. */
    void FillFrames(int32 Count)
    {
        // Entries kept from an earlier call get new Triggers in the loop below, so FillFrames can
        // be called again on the same asset. After the 31 to 20 case the array already has 20
        // entries, and each of them is still refilled.
        FrameData->FrameData.SetNum(Count);
        for (int32 Index = 0; Index < Count; ++Index)
        {
            UFDTrigger_Sound* Trigger = NewObject<UFDTrigger_Sound>(FrameData);
            Trigger->Duration = Index;
            FrameData->FrameData[Index].Triggers = {Trigger};
        }
    }

    // googletest constructs a new fixture for each test, so this initializer gives every test an
    // untouched asset.
    UFrameData* FrameData = NewObject<UFrameData>();
};
} // namespace

TEST_F(FrameDataRefresh, ANewAssetHasNoFrames)
{
    EXPECT_EQ(FrameData->Animation, nullptr);
    EXPECT_TRUE(FrameData->FrameData.IsEmpty());
    EXPECT_EQ(FrameData->PlayLength, 0.f);
    EXPECT_EQ(FrameData->HalfFrameTime, 0.f);
}

TEST_F(FrameDataRefresh, FitsTheFramesToTheAnimation)
{
    // 31 frames enclose 30 intervals. Over one second an interval is 1/30 s, and half of it is
    // 1/60 s.
    FrameData->Animation = Sequence(31, 1.f);
    FrameData->RefreshFrames();
    ASSERT_EQ(FrameData->FrameData.Num(), 31);
    for (const FFDFrame& Frame : FrameData->FrameData)
    {
        EXPECT_TRUE(Frame.Triggers.IsEmpty());
    }
    EXPECT_EQ(FrameData->PlayLength, 1.f);
    // This check tolerates a few units in the last place, while the one below demands the exact
    // float.
    EXPECT_FLOAT_EQ(FrameData->HalfFrameTime, 1.f / 60.f);
    EXPECT_EQ(FrameData->HalfFrameTime, 1.f / 30.f * 0.5f) << "as computed in single precision";
}

TEST_F(FrameDataRefresh, KeepsTheTriggersOfTheFramesBothShare)
{
    struct FCase
    {
        int32 Before;
        int32 After;
    };
    // The cases shrink, grow, keep and empty the array. They run on the same asset one after
    // another, with FillFrames setting the starting point of each.
    for (const FCase Case : {FCase{31, 20}, FCase{20, 31}, FCase{5, 5}, FCase{3, 0}})
    {
        FillFrames(Case.Before);
        // A copy of the array taken before the refresh. It copies trigger pointers and not the
        // triggers, so equality below means that the very same objects were kept.
        const TArray<FFDFrame> Old = FrameData->FrameData;
        FrameData->Animation = Sequence(Case.After, 2.f);
        FrameData->RefreshFrames();
        // Has to stop the test on a wrong count, since the loop below indexes up to Case.After.
        ASSERT_EQ(FrameData->FrameData.Num(), Case.After) << Case.Before << " -> " << Case.After;
        for (int32 Index = 0; Index < Case.After; ++Index)
        {
            // Going from 31 to 20 frames, each index takes this branch. Going from 20 to 31,
            // indices 20 to 30 take the other one and must be empty.
            if (Index < Case.Before)
            {
                EXPECT_EQ(FrameData->FrameData[Index].Triggers, Old[Index].Triggers)
                    << "the same trigger objects";
            }
            else
            {
                EXPECT_TRUE(FrameData->FrameData[Index].Triggers.IsEmpty()) << "frame " << Index << " is new";
            }
        }
    }
}

TEST_F(FrameDataRefresh, FewerThanTwoFramesHaveNoHalfFrame)
{
    struct FCase
    {
        int32 Frames;
        int32 Kept;
    };
    // A single frame is kept but spans no interval: Frames - 1 is zero, so the half-frame time
    // must be 0 and not the result of a division. A negative count is treated as no frames.
    for (const FCase Case : {FCase{1, 1}, FCase{0, 0}, FCase{-4, 0}})
    {
        // Starts with three frames so that the refresh has something to remove: three become one,
        // or none.
        FillFrames(3);
        FrameData->Animation = Sequence(Case.Frames, 0.5f);
        FrameData->RefreshFrames();
        EXPECT_EQ(FrameData->FrameData.Num(), Case.Kept) << Case.Frames << " frames";
        // The play length follows the sequence even when there is no half-frame time.
        EXPECT_EQ(FrameData->PlayLength, 0.5f);
        EXPECT_EQ(FrameData->HalfFrameTime, 0.f) << Case.Frames << " frames";
    }
}

TEST_F(FrameDataRefresh, AnythingButASequenceChangesNothing)
{
    FillFrames(4);
    // Neither value is what a refresh of a new asset would leave, so both a recomputation and a
    // reset to zero would be noticed.
    FrameData->PlayLength = 7.f;
    FrameData->HalfFrameTime = 3.f;
    const TArray<FFDFrame> Old = FrameData->FrameData;
    // The casts give both elements one type, which the braced list needs. A blend space is an
    // animation asset without being a sequence, and null stands for no animation set.
    for (UAnimationAsset* Animation : {static_cast<UAnimationAsset*>(NewObject<UBlendSpace>(FrameData)),
                                       static_cast<UAnimationAsset*>(nullptr)})
    {
        FrameData->Animation = Animation;
        FrameData->RefreshFrames();
        EXPECT_EQ(FrameData->FrameData, Old);
        EXPECT_EQ(FrameData->PlayLength, 7.f);
        EXPECT_EQ(FrameData->HalfFrameTime, 3.f);
    }
}

namespace
{
class FrameDataContent : public ::testing::Test
{
protected:
    // The malformed-file test also calls this between its cases, so it has to cope with packages
    // that were never created. Marking comes first and the purge then removes what was marked.
    void TearDown() override
    {
        for (const char* Package : {"/Game/Attack", "/Game/Hit"})
        {
            if (UPackage* Loaded = FindPackage(Package))
            {
                Loaded->MarkPendingKill();
            }
        }
        PurgePendingKillObjects();
    }

    // Lives as long as the fixture, so the files outlast TearDown.
    FTempContent Content;
};
} // namespace

TEST_F(FrameDataContent, FramesShareTheirTriggerObjects)
{
    // "#Punch" in the second frame refers to the object that the first frame defines inline under
    // that Name. The third frame leaves Triggers out altogether.
    Content.Write("Attack.json", R"({
        "Class": "/Script/FrameDataRuntime.FrameData",
        "FrameData": [
            {"Triggers": [{"Class": "FDTrigger_Hitbox", "Name": "Punch", "Duration": 3, "Damage": 80000,
                           "SocketName": "hand_r", "Location": [10, 0, 5], "LaunchSpeed": [1, 4]}]},
            {"Triggers": ["#Punch", {"Class": "FDTrigger_Sound", "Name": "Whoosh", "Duration": 1}]},
            {}
        ]
    })");
    const UFrameData* Asset = LoadObject<UFrameData>(nullptr, "/Game/Attack");
    ASSERT_NE(Asset, nullptr) << *DescribeLoadErrors();
    ASSERT_EQ(Asset->FrameData.Num(), 3);
    const auto* Punch = Cast<UFDTrigger_Hitbox>(Asset->FrameData[0].Triggers[0]);
    ASSERT_NE(Punch, nullptr);
    EXPECT_EQ(Asset->FrameData[1].Triggers[0], Punch) << "a reference, not a copy";
    EXPECT_EQ(Punch->Damage, 80000);
    EXPECT_EQ(Punch->SocketName, FName("hand_r"));
    EXPECT_EQ(Punch->Location, FVector(10.f, 0.f, 5.f));
    EXPECT_EQ(Punch->LaunchSpeed, FVector2D(1.f, 4.f));
    EXPECT_EQ(Punch->HitStun, 0.5f) << "unset values keep their defaults";
    EXPECT_TRUE(Asset->FrameData[2].Triggers.IsEmpty());
    EXPECT_EQ(Asset->PlayLength, 0.f) << "nothing refreshes a loaded asset";
}

TEST_F(FrameDataContent, MalformedFilesFailWithFileAndKey)
{
    struct FCase
    {
        const char* Title;
        // Raw JSON spliced in as the value of the FrameData key. It may therefore be an object
        // instead of an array, as in the last case.
        std::string Frames;
        // Path to the offending value inside the file, compared as a whole, array indices
        // included.
        const char* Key;
        // A fragment that the reported reason must contain, so the rest of the wording may change.
        const char* Reason;
    };
    const FCase Cases[] = {
        {"the abstract base trigger", R"([{"Triggers": [{"Class": "FDTrigger"}]}])",
         "FrameData[0].Triggers[0].Class", "abstract"},
        {"a trigger of no trigger class", R"([{"Triggers": [{"Class": "FrameData"}]}])",
         "FrameData[0].Triggers[0].Class", "is not a FDTrigger"},
        {"an unknown trigger property", R"([{"Triggers": [{"Class": "FDTrigger_Hitbox", "Knockback": 3}]}])",
         "FrameData[0].Triggers[0].Knockback", "unknown property"},
        {"damage that is no number", R"([{"Triggers": [{"Class": "FDTrigger_Hitbox", "Damage": "lots"}]}])",
         "FrameData[0].Triggers[0].Damage", "expected a number"},
        {"a trigger that names no object of the file", R"([{}, {"Triggers": ["#Nope"]}])",
         "FrameData[1].Triggers[0]", "no object of this file is named 'Nope'"},
        {"a sound where a particle system belongs",
         R"([{"Triggers": [{"Class": "FDTrigger_Particle", "HitParticle": "/Game/Hit"}]}])",
         "FrameData[0].Triggers[0].HitParticle", "not a ParticleSystem"},
        {"a frame with an unknown field", R"([{"Trigger": []}])", "FrameData[0].Trigger", "unknown field"},
        {"frames that are not an array", R"({"Triggers": []})", "FrameData", "expected an array"},
    };
    for (const FCase& Case : Cases)
    {
        FTempContent Scratch;
        // Just the particle case refers to this asset. It exists and is a sound, so the failure
        // comes from its class and not from a missing file.
        Scratch.Write("Hit.json", R"({"Class": "/Script/Engine.SoundBase"})");
        Scratch.Write("Attack.json", R"({"Class": "FrameData", "FrameData": )" + Case.Frames + "}");
        EXPECT_EQ(LoadObject<UFrameData>(nullptr, "/Game/Attack"), nullptr) << Case.Title;
        const TArray<FLoadError> Errors = FContentLoader::Get().GetErrorsFor("/Game/Attack");
        // Guards the Errors[0] accesses below.
        ASSERT_FALSE(Errors.IsEmpty()) << Case.Title;
        // Only the end of the path is compared, because the directory in front of it belongs to
        // the temporary content.
        EXPECT_TRUE(Errors[0].File.EndsWith("/Attack.json"))
            << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Key.Equals(Case.Key)) << Case.Title << ": " << *DescribeLoadErrors(Errors);
        EXPECT_TRUE(Errors[0].Reason.Contains(Case.Reason))
            << Case.Title << ": " << *DescribeLoadErrors(Errors);
        // Each case loads the same path, so the packages have to be gone before the next one.
        // googletest calls TearDown once more after the last case, when there is nothing left to
        // mark.
        TearDown();
    }
}
