// UKVRAnimNotify_Hitbox and UKVRAnimNotify_MultiHitbox: one box per player's fighter, weak slots, the
// preview path, and the renewal timing of multi-hit boxes.
#include "Animation/AnimSequence.h"
#include "Animation/Character.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Animation/KVRAnimNotify_Hitbox.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Adds a window of Notify to Sequence. */
template <typename T>
T* AddWindow(UAnimSequence* Sequence, float Begin, float Duration)
{
    T* Notify = NewObject<T>(Sequence, T::StaticClass());
    FAnimNotifyEvent& Event = Sequence->Notifies.Emplace_GetRef();
    Event.TriggerTime = Begin;
    Event.Duration = Duration;
    Event.NotifyStateClass = Notify;
    return Notify;
}
} // namespace

class FHitboxNotifyTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        First->PlayerIndex = 0;
        Second->PlayerIndex = 1;
        Step(1);
    }
};

TEST_F(FHitboxNotifyTest, TwoFightersPlayingTheSameAttackEachGetAndLoseTheirOwnBox)
{
    UAnimSequence* Attack = MakeTestSequence("Attack", 0.5f);
    UKVRAnimNotify_Hitbox* Notify = AddWindow<UKVRAnimNotify_Hitbox>(Attack, 0.1f, 0.1f);
    ASSERT_TRUE(First->PlayAnim(Attack, false, -1.f, 0.f, 0.f, false, false));
    ASSERT_TRUE(Second->PlayAnim(Attack, false, -1.f, 0.f, 0.f, false, false));
    Step(9);
    UKVRHitbox* FirstBox = Notify->GetSlotHitbox(0);
    UKVRHitbox* SecondBox = Notify->GetSlotHitbox(1);
    ASSERT_NE(FirstBox, nullptr);
    ASSERT_NE(SecondBox, nullptr);
    EXPECT_NE(FirstBox, SecondBox);
    EXPECT_EQ(FirstBox->OwnerPawn, First);
    EXPECT_EQ(SecondBox->OwnerPawn, Second);
    EXPECT_EQ(FirstBox->GetAttachParent(), First->SkeletalMesh);
    EXPECT_EQ(SecondBox->GetAttachParent(), Second->SkeletalMesh);
    EXPECT_EQ(FirstBox->GetUnscaledCapsuleRadius(), Notify->Radius);
    EXPECT_EQ(FirstBox->Damage, Notify->Damage);
    EXPECT_EQ(FirstBox->HitHeight, EKVRHitHeight::KVRHH_High);
    EXPECT_EQ(FirstBox->LaunchSpeed, FVector2D(2.f, 2.f));

    const TWeakObjectPtr<UKVRHitbox> FirstWeak(FirstBox);
    const TWeakObjectPtr<UKVRHitbox> SecondWeak(SecondBox);
    Step(6);
    EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr);
    EXPECT_EQ(Notify->GetSlotHitbox(1), nullptr);
    EXPECT_FALSE(FirstWeak.IsValid());
    EXPECT_FALSE(SecondWeak.IsValid());
}

TEST_F(FHitboxNotifyTest, SlotsHoldTheirBoxesWeaklyAndANewBeginReplacesALiveBox)
{
    UAnimSequence* Attack = MakeTestSequence("Attack", 0.5f);
    UKVRAnimNotify_Hitbox* Notify = NewObject<UKVRAnimNotify_Hitbox>(Attack);
    Notify->NotifyBegin(First->SkeletalMesh, Attack, 0.1f);
    UKVRHitbox* Destroyed = Notify->GetSlotHitbox(0);
    ASSERT_NE(Destroyed, nullptr);
    Destroyed->DestroyHitbox();
    EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr) << "a box destroyed elsewhere reads as empty";
    Notify->NotifyEnd(First->SkeletalMesh, Attack);

    Notify->NotifyBegin(First->SkeletalMesh, Attack, 0.1f);
    UKVRHitbox* Earlier = Notify->GetSlotHitbox(0);
    Notify->NotifyBegin(First->SkeletalMesh, Attack, 0.1f);
    UKVRHitbox* Later = Notify->GetSlotHitbox(0);
    ASSERT_NE(Later, nullptr);
    EXPECT_NE(Earlier, Later);
    EXPECT_TRUE(Earlier->IsBeingDestroyed()) << "the live box of the slot goes first";
    Notify->NotifyEnd(First->SkeletalMesh, Attack);
    EXPECT_TRUE(Later->IsBeingDestroyed());

    // A fighter outside the two player slots gets a box nobody remembers.
    First->PlayerIndex = 2;
    Notify->NotifyBegin(First->SkeletalMesh, Attack, 0.1f);
    EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr);
    EXPECT_EQ(Notify->GetSlotHitbox(1), nullptr);
}

TEST_F(FHitboxNotifyTest, MeshesWithoutAFighterGetABoxOnlyInAPreviewWorld)
{
    UAnimSequence* Attack = MakeTestSequence("Attack", 0.5f);
    UKVRAnimNotify_Hitbox* Notify = NewObject<UKVRAnimNotify_Hitbox>(Attack);

    ACharacter* MenuCharacter = World->SpawnActor<ACharacter>();
    Notify->NotifyBegin(MenuCharacter->GetMesh(), Attack, 0.1f);
    EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr) << "a game world makes no box for a menu character";
    TArray<UKVRHitbox*> Boxes;
    MenuCharacter->GetComponents<UKVRHitbox>(Boxes);
    EXPECT_EQ(Boxes.Num(), 0);
    Notify->NotifyEnd(MenuCharacter->GetMesh(), Attack);

    UWorld* Preview = UWorld::CreateWorld(nullptr, FName("Preview"));
    ACharacter* Previewed = Preview->SpawnActor<ACharacter>();
    Notify->NotifyBegin(Previewed->GetMesh(), Attack, 0.1f);
    UKVRHitbox* Box = Notify->GetSlotHitbox(0);
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->GetOuter(), Previewed->GetMesh());
    EXPECT_EQ(Box->GetAttachParent(), Previewed->GetMesh());
    EXPECT_TRUE(Box->IsRegistered());
    EXPECT_FALSE(Box->bHiddenInGame);
    EXPECT_TRUE(Box->bDebug);
    EXPECT_EQ(Box->DebugColor, FLinearColor(FColor::Red));
    EXPECT_EQ(Box->DebugThickness, 0.5f);
    EXPECT_EQ(Box->OwnerPawn, nullptr);
    Notify->NotifyEnd(Previewed->GetMesh(), Attack);
    EXPECT_TRUE(Box->IsBeingDestroyed());
    Preview->EndWorld();
}

namespace
{
struct FRenewalCase
{
    const char* Name;
    float RateScale;
    float GlobalDilation;
    int32 NumHitboxes;
};

/** The ticks after the begin at which a box is renewed: every Interval of clock since the last one. */
std::vector<int32> ExpectedRenewals(const FRenewalCase& Case, float Duration, int32 Ticks)
{
    std::vector<int32> Renewals;
    if (Case.NumHitboxes <= 0)
    {
        return Renewals;
    }
    const float Interval = Duration / static_cast<float>(Case.NumHitboxes);
    float Clock = 0.f;
    float Last = 0.f;
    for (int32 Tick = 1; Tick <= Ticks; ++Tick)
    {
        Clock += Case.GlobalDilation * GameTestStep * Case.RateScale;
        if (Clock - Last >= Interval)
        {
            Renewals.push_back(Tick);
            Last = Clock;
        }
    }
    return Renewals;
}
} // namespace

TEST_F(FHitboxNotifyTest, MultiHitboxRenewsItsBoxEveryIntervalOfAnimationTime)
{
    // A 0.4 s window of four boxes: a box at its start and then every 0.1 s of clock, the clock running at
    // the asset's rate scale times the global dilation.
    const FRenewalCase Cases[] = {
        {"rate 1", 1.f, 1.f, 4},
        {"rate 2", 2.f, 1.f, 4},
        {"half-speed world", 1.f, 0.5f, 4},
        {"negative count: the first box only", 1.f, 1.f, -2},
    };
    constexpr float Duration = 0.4f;
    for (const FRenewalCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        UGameplayStatics::SetGlobalTimeDilation(World, Case.GlobalDilation);
        UAnimSequence* Attack = MakeTestSequence("Multi", 1.f);
        Attack->RateScale = Case.RateScale;
        UKVRAnimNotify_MultiHitbox* Notify = NewObject<UKVRAnimNotify_MultiHitbox>(Attack);
        Notify->NumHitboxes = Case.NumHitboxes;
        // The window lasts Duration of animation time, less one tick so that its end comes first.
        const int32 Ticks =
            static_cast<int32>(Duration / (GameTestStep * Case.RateScale * Case.GlobalDilation)) - 1;

        Notify->NotifyBegin(First->SkeletalMesh, Attack, Duration);
        UKVRHitbox* Current = Notify->GetSlotHitbox(0);
        ASSERT_NE(Current, nullptr) << "a box at the start";
        std::vector<int32> Renewals;
        for (int32 Tick = 1; Tick <= Ticks; ++Tick)
        {
            Notify->NotifyTick(First->SkeletalMesh, Attack, GameTestStep);
            UKVRHitbox* Now = Notify->GetSlotHitbox(0);
            if (Now != Current)
            {
                Renewals.push_back(Tick);
                EXPECT_TRUE(Current->IsBeingDestroyed()) << "the previous box goes";
                Current = Now;
            }
        }
        EXPECT_EQ(Renewals, ExpectedRenewals(Case, Duration, Ticks));
        EXPECT_EQ(Renewals.size(), Case.NumHitboxes > 0 ? 3u : 0u);
        Notify->NotifyEnd(First->SkeletalMesh, Attack);
        EXPECT_EQ(Notify->GetSlotHitbox(0), nullptr);
        EXPECT_TRUE(Current->IsBeingDestroyed());
    }
}

TEST_F(FHitboxNotifyTest, MultiHitboxPlayedByAFighterRenewsItsBoxEveryTenthOfASecond)
{
    UAnimSequence* Attack = MakeTestSequence("Multi", 1.f);
    AddWindow<UKVRAnimNotify_MultiHitbox>(Attack, 0.05f, 0.4f);
    ASSERT_TRUE(First->PlayAnim(Attack, false, -1.f, 0.f, 0.f, false, false));
    // Freed boxes may lend their addresses to later ones, so a new box is one that differs from the last.
    const UKVRHitbox* Live = nullptr;
    std::vector<int32> NewBoxFrames;
    for (int32 Frame = 0; Frame < 40; ++Frame)
    {
        Step(1);
        TArray<UKVRHitbox*> Boxes;
        First->GetComponents<UKVRHitbox>(Boxes);
        const UKVRHitbox* Current = nullptr;
        for (const UKVRHitbox* Box : Boxes)
        {
            Current = Box->IsBeingDestroyed() ? Current : Box;
        }
        if (Current && Current != Live)
        {
            NewBoxFrames.push_back(Frame);
        }
        Live = Current;
    }
    EXPECT_EQ(Live, nullptr) << "the last box ends with the window";
    ASSERT_GE(NewBoxFrames.size(), 4u);
    for (size_t Index = 2; Index < NewBoxFrames.size(); ++Index)
    {
        EXPECT_EQ(NewBoxFrames[Index] - NewBoxFrames[Index - 1], 6) << "0.1 s of clock at 60 frames a second";
    }
}
