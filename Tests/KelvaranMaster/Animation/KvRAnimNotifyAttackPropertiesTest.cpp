// The attack-property notifies: each sets its property of the fighter for its window, and an interrupted
// window closes it too.
#include "Animation/AnimSequence.h"
#include "KelvaranMaster/Animation/KvRAnimNotify_AttackProperties.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

namespace
{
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

class FAttackPropertyNotifyTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(1);
        Attack = MakeTestSequence("Attack", 1.f);
        AddWindow<UKvRAnimNotify_Counter>(Attack, 0.05f, 0.3f)->Counter = EKVRCounter::KVRCT_Mid;
        AddWindow<UKvRAnimNotify_SuperArmor>(Attack, 0.05f, 0.3f)->ArmoredHits = 2;
        AddWindow<UKvRAnimNotify_GrabType>(Attack, 0.05f, 0.3f)->GrabType = EKVRGrab::KVRGR_Air;
        UKvRAnimNotify_GrabRotate* Rotate = AddWindow<UKvRAnimNotify_GrabRotate>(Attack, 0.05f, 0.3f);
        Rotate->InterpSpeed = 7.f;
        Rotate->SocketRotation = true;
        Rotate->SocketName = FName("Hand_RSocket");
        Rotate->RotOffset = FRotator(0.f, 30.f, 0.f);
    }

    void ExpectClosed() const
    {
        EXPECT_EQ(First->Counter, EKVRCounter::KVRCT_None);
        EXPECT_EQ(First->SuperArmor, 0);
        EXPECT_EQ(First->GrabType, EKVRGrab::KVRGR_Any);
        EXPECT_FALSE(First->bGrabRotate);
        EXPECT_FALSE(First->SocketRot);
        EXPECT_EQ(First->RotOffset, FRotator::ZeroRotator);
    }

    UAnimSequence* Attack = nullptr;
};

TEST_F(FAttackPropertyNotifyTest, WindowsSetTheirPropertiesAndCloseThemAtTheEndOrWhenInterrupted)
{
    for (const bool bInterrupted : {false, true})
    {
        SCOPED_TRACE(bInterrupted ? "interrupted by a new animation" : "played to the end of the window");
        ASSERT_TRUE(First->PlayAnim(Attack, false, -1.f, 0.f, 0.f, false, false));
        Step(6);
        EXPECT_EQ(First->Counter, EKVRCounter::KVRCT_Mid);
        EXPECT_EQ(First->SuperArmor, 2);
        EXPECT_EQ(First->GrabType, EKVRGrab::KVRGR_Air);
        EXPECT_TRUE(First->bGrabRotate);
        EXPECT_EQ(First->InterpSpd, 7.f);
        EXPECT_TRUE(First->SocketRot);
        EXPECT_EQ(First->GrabSocket, FName("Hand_RSocket"));
        EXPECT_EQ(First->RotOffset, FRotator(0.f, 30.f, 0.f));
        if (bInterrupted)
        {
            ASSERT_TRUE(First->PlayAnim(MakeTestSequence("Hit", 0.5f), false, -1.f, 0.f, 0.f, false, false));
            Step(1);
        }
        else
        {
            Step(20);
        }
        ExpectClosed();
    }
}

TEST_F(FAttackPropertyNotifyTest, NotifiesWithoutAFighterDoNothing)
{
    UKvRAnimNotify_SuperArmor* Armor = NewObject<UKvRAnimNotify_SuperArmor>(Attack);
    Armor->NotifyBegin(nullptr, Attack, 0.1f);
    Armor->NotifyEnd(nullptr, Attack);
    EXPECT_EQ(First->SuperArmor, 0);
}
