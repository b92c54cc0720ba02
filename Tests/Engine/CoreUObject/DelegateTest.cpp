// Delegates: native and dynamic, single-cast and multicast, and the broadcast rule.
#include "ReflectionTestTypes.h"

#include <gtest/gtest.h>

// Checks binding, removal and broadcasting on a native multicast delegate and on the two dynamic
// delegate types declared here. The native tests change the binding list from inside a running
// broadcast and check which handlers still run. The dynamic tests bind reflected functions of
// UTestThing and read the outcome from its handler counters or from the value Execute returns. A
// test that marks an object for destruction purges it at its end.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestValueSignature, int32, Value, float, Extra);
DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(int32, FTestAddSignature, int32, A, int32, B);

TEST(Delegates, MulticastSurvivesSelfRemovalAndDestruction)
{
    TMulticastDelegate<void(int32)> Delegate;
    TArray<FString> Calls;
    FDelegateHandle Second;
    FDelegateHandle First = Delegate.AddLambda(
        [&](int32)
        {
            Calls.Add("first");
            Delegate.Remove(First);
        });
    UTestThing* Listener = NewObject<UTestThing>();
    Second = Delegate.AddLambda(
        [&](int32)
        {
            Calls.Add("second");
            Listener->MarkPendingKill();
            Delegate.AddLambda([&](int32) { Calls.Add("added"); });
        });
    Delegate.AddUObject(Listener, &UTestThing::OnValue);

    Delegate.Broadcast(7);
    EXPECT_EQ(Calls, (TArray<FString>{"first", "second"}))
        << "the destroyed listener and the new binding wait";
    EXPECT_EQ(Listener->HandlerCalls, 0);

    Calls.Reset();
    Delegate.Remove(Second);
    Delegate.Broadcast(8);
    EXPECT_EQ(Calls, (TArray<FString>{"added"}));
    PurgePendingKillObjects();
}

TEST(Delegates, ClearDuringBroadcastStopsTheRest)
{
    TMulticastDelegate<void()> Delegate;
    int32 Calls = 0;
    Delegate.AddLambda(
        [&]()
        {
            ++Calls;
            Delegate.Clear();
        });
    Delegate.AddLambda([&]() { ++Calls; });
    Delegate.Broadcast();
    EXPECT_EQ(Calls, 1);
    EXPECT_FALSE(Delegate.IsBound());
}

TEST(Delegates, DynamicMulticastTakesLeadingParameters)
{
    FTestValueSignature Delegate;
    UTestThing* Full = NewObject<UTestThing>();
    UTestThing* Lean = NewObject<UTestThing>();
    Delegate.AddDynamic(Full, &UTestThing::OnValue);
    Delegate.AddUniqueDynamic(Full, &UTestThing::OnValue);
    // A handler may take fewer parameters than the signature, counted from the front: OnValue
    // receives 42 and not the float, and OnNothing receives neither.
    Delegate.AddDynamic(Lean, &UTestThing::OnNothing);
    EXPECT_TRUE(Delegate.IsAlreadyBound(Full, &UTestThing::OnValue));

    Delegate.Broadcast(42, 1.0f);
    EXPECT_EQ(Full->HandlerCalls, 1) << "AddUniqueDynamic did not bind twice";
    EXPECT_EQ(Full->LastHandlerValue, 42);
    EXPECT_EQ(Lean->HandlerCalls, 1);

    Delegate.RemoveDynamic(Full, &UTestThing::OnValue);
    Lean->MarkPendingKill();
    Delegate.Broadcast(1, 0.0f);
    EXPECT_EQ(Full->HandlerCalls, 1);
    EXPECT_EQ(Lean->HandlerCalls, 1);
    // Full was removed by hand, while Lean only lost its object. A binding to a destroyed object
    // does not count as bound.
    EXPECT_FALSE(Delegate.IsBound());
    PurgePendingKillObjects();
}

TEST(Delegates, DynamicSingleCastByNameAndByPointer)
{
    UTestThing* Thing = NewObject<UTestThing>();
    FTestAddSignature Delegate;
    Delegate.BindUFunction(Thing, "Add");
    ASSERT_TRUE(Delegate.IsBound());
    // Add also adds the object's Count, which is 3 by default: 1 + 2 + 3 = 6.
    EXPECT_EQ(Delegate.Execute(1, 2), 6);

    FLogCapture Log;
    // A refused bind also drops the earlier binding to Add and logs one line.
    Delegate.BindUFunction(Thing, "OnValue");
    EXPECT_FALSE(Delegate.IsBound()) << "a function of another signature is refused";
    Delegate.BindUFunction(Thing, "NoSuchFunction");
    EXPECT_FALSE(Delegate.IsBound());
    EXPECT_EQ(Log.GetLines().Num(), 2);

    Delegate.BindDynamic(Thing, &UTestThing::Add);
    EXPECT_EQ(Delegate.GetFunctionName(), FName("Add"));
    EXPECT_EQ(Delegate.Execute(10, 20), 33);
    Thing->MarkPendingKill();
    EXPECT_FALSE(Delegate.IsBound());
    PurgePendingKillObjects();
}
