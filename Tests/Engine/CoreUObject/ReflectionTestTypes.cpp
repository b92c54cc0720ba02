// Registration of the object-model test types.
#include "ReflectionTestTypes.h"

// The tests count on exactly these three entries, with TC_Green as 1 and TC_Blue as 2.
IMPLEMENT_UENUM(ETestColour, "/Script/CoreUObjectTests", TC_Red, TC_Green, TC_Blue)

IMPLEMENT_STRUCT(FTestPoint, "/Script/CoreUObjectTests")
{
    REFLECT_PROPERTY(X);
    REFLECT_PROPERTY(Y);
}

IMPLEMENT_CLASS(UTestThing, "/Script/CoreUObjectTests")
{
    // The order of registration is the order of GetAllProperties; the reflection test expects
    // Count first.
    REFLECT_PROPERTY(Count);
    REFLECT_PROPERTY(Speed);
    REFLECT_PROPERTY(bEnabled);
    REFLECT_PROPERTY(Tag);
    REFLECT_PROPERTY(Label);
    REFLECT_PROPERTY(Colour);
    REFLECT_PROPERTY(Point);
    REFLECT_PROPERTY(Numbers);
    REFLECT_PROPERTY(Names);
    REFLECT_PROPERTY(Other);
    REFLECT_PROPERTY(Held);
    REFLECT_PROPERTY(ThingClass);
    // Names are given for the arguments only; the result is registered as well and counts in
    // NumParms.
    REFLECT_FUNCTION(Add, FUNC_BlueprintCallable, "A", "B");
    REFLECT_FUNCTION(Fill, FUNC_BlueprintCallable, "OutValue", "OutText");
    REFLECT_FUNCTION(OnValue, FUNC_None, "Value");
    REFLECT_EVENT(Describe, "Depth");
}

// Calls go through the event, which lets a body registered on a class step in before the native
// one.
int32 UTestThing::Describe(int32 Depth)
{
    EVENT_BODY(Describe, Depth);
}

UTestDerivedThing::UTestDerivedThing(const FObjectInitializer& Initializer)
{
    Part = Initializer.CreateDefaultSubobject<UTestThing>("Part");
    OptionalPart = Initializer.CreateOptionalDefaultSubobject<UTestThing>("OptionalPart");
}

IMPLEMENT_CLASS(UTestDerivedThing, "/Script/CoreUObjectTests")
{
    REFLECT_PROPERTY(Part, CPF_Edit | CPF_InstancedReference);
    // Must stay last, as the tests expect it at the end of the full list.
    REFLECT_PROPERTY(OptionalPart, CPF_Edit | CPF_InstancedReference);
}

// Adds no properties or functions, so whatever it shows through reflection is inherited.
IMPLEMENT_CLASS(UTestLeanThing, "/Script/CoreUObjectTests") {}

IMPLEMENT_CLASS(UTestAbstractThing, "/Script/CoreUObjectTests")
{
    Builder.SetClassFlags(CLASS_Abstract);
}
