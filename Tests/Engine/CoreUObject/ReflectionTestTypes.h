// Small reflected types shared by the object-model tests.
#pragma once

#include "CoreUObject/CoreUObject.h"

// Supplies small types with fixed defaults and simple arithmetic, so that tests can work out each
// expected result by hand. UTestThing carries properties of many kinds, callable functions, an
// event and delegate handlers. UTestDerivedThing adds two subobjects and overrides the event body,
// and UTestLeanThing suppresses one of those subobjects. A member is visible to reflection only if
// the matching cpp file registers it.
enum class ETestColour : uint8
{
    TC_Red,
    TC_Green,
    TC_Blue,
};
DECLARE_UENUM(ETestColour)

struct FTestPoint
{
    USTRUCT_BODY(FTestPoint)

    int32 X = 0;
    int32 Y = 0;
    bool operator==(const FTestPoint&) const = default;
};

class UTestThing : public UObject
{
    UCLASS_BODY(UTestThing, UObject)

    int32 Count = 3;
    float Speed = 1.5f;
    bool bEnabled = true;
    FName Tag;
    FString Label;
    ETestColour Colour = ETestColour::TC_Green;
    FTestPoint Point;
    TArray<int32> Numbers;
    TMap<ETestColour, FName> Names;
    UTestThing* Other = nullptr;
    TObjectPtr<UTestThing> Held;
    TSubclassOf<UTestThing> ThingClass;

    // Adding Count ties the result to the object: with the default of 3, Add(4, 5) gives 12.
    int32 Add(int32 A, int32 B) { return A + B + Count; }
    // Const with reference parameters on purpose: tests expect the function to be flagged const
    // and OutValue to be flagged as an output.
    void Fill(int32& OutValue, FString& OutText) const
    {
        OutValue = Count * 2;
        OutText = Label;
    }

    /** A native event: the wrapper raises it, the _Implementation is its default body. */
    int32 Describe(int32 Depth);
    // The added 100, against 200 in the derived class, shows in the result which body ran.
    virtual int32 Describe_Implementation(int32 Depth) { return Depth + 100; }

    // Plain members that are not registered as properties; the handlers below write them and the
    // delegate tests read them.
    int32 HandlerCalls = 0;
    int32 LastHandlerValue = 0;
    void OnValue(int32 Value)
    {
        ++HandlerCalls;
        LastHandlerValue = Value;
    }
    // Leaves LastHandlerValue alone, since it receives no value.
    void OnNothing() { ++HandlerCalls; }
};

class UTestDerivedThing : public UTestThing
{
    UCLASS_BODY(UTestDerivedThing, UTestThing)

    explicit UTestDerivedThing(const FObjectInitializer& Initializer);
    UTestThing* Part = nullptr;
    // Stays null when a subclass suppresses it. UTestLeanThing does so while passing the
    // initializer up, before this class's constructor creates its parts.
    UTestThing* OptionalPart = nullptr;
    int32 Describe_Implementation(int32 Depth) override { return Depth + 200; }
};

/** Asks its parent not to make the optional part. */
class UTestLeanThing : public UTestDerivedThing
{
    UCLASS_BODY(UTestLeanThing, UTestDerivedThing)

    explicit UTestLeanThing(const FObjectInitializer& Initializer)
        : Super(Initializer.DoNotCreateDefaultSubobject("OptionalPart"))
    {
    }
};

// Has no pure virtual functions, so C++ itself would allow an instance; the class flag set at
// registration is what makes it abstract.
class UTestAbstractThing : public UObject
{
    UCLASS_BODY(UTestAbstractThing, UObject)
};
