// Reflection: the registry, properties by name, enumerations, functions and native events.
#include "ReflectionTestTypes.h"

#include <gtest/gtest.h>

TEST(Reflection, ClassesAreRegisteredWithoutTheirTypeLetter)
{
    UClass* Class = UTestThing::StaticClass();
    EXPECT_EQ(Class->GetName(), FString("TestThing"));
    EXPECT_EQ(Class->GetPrefixedName(), FString("UTestThing"));
    // A path is the package, a dot and the name without its type letter; the lookup by path must
    // lead back to the same class object.
    EXPECT_EQ(Class->GetPathName(), FString("/Script/CoreUObjectTests.TestThing"));
    EXPECT_EQ(FindObject<UClass>(nullptr, "/Script/CoreUObjectTests.TestThing"), Class);
    EXPECT_EQ(FindClassByName("TestDerivedThing"), UTestDerivedThing::StaticClass());
    EXPECT_TRUE(UTestDerivedThing::StaticClass()->IsChildOf(Class));
    EXPECT_EQ(UTestDerivedThing::StaticClass()->GetSuperClass(), Class);
    // A class is itself an object, whose own class is UClass.
    EXPECT_TRUE(Class->IsA(UClass::StaticClass()));
    EXPECT_TRUE(FindPackage("/Script/CoreUObjectTests")->PackageFlags & PKG_CompiledIn);
    EXPECT_EQ(FTestPoint::StaticStruct()->GetName(), FString("TestPoint"));
    // Enumerations keep their leading E, while classes and structs lose their letter.
    EXPECT_EQ(StaticEnum<ETestColour>()->GetName(), FString("ETestColour"));
}

TEST(Reflection, PropertiesInDeclarationOrderWithParentsFirst)
{
    // Count is the first property registered by UTestThing and OptionalPart the last one
    // registered by UTestDerivedThing, so checking both ends shows that inherited properties come
    // before the class's own.
    const TArray<FProperty*> All = UTestDerivedThing::StaticClass()->GetAllProperties();
    ASSERT_GE(All.Num(), 3);
    EXPECT_EQ(All[0]->GetFName(), FName("Count"));
    EXPECT_EQ(All.Last()->GetFName(), FName("OptionalPart"));
    FProperty* Speed = UTestDerivedThing::StaticClass()->FindPropertyByName("speed");
    ASSERT_NE(Speed, nullptr) << "names ignore case";
    // The search began at the subclass, yet the owner is the parent that registered the property.
    EXPECT_EQ(Speed->GetOwnerStruct(), UTestThing::StaticClass());

    UTestThing* Thing = NewObject<UTestThing>();
    auto* Numeric = CastField<FNumericProperty>(Speed);
    ASSERT_NE(Numeric, nullptr);
    // The property only describes where the value lies, so the object's address must first be
    // turned into the address of the member. The value 4.25 has an exact float form, which is why
    // the next check can demand equality after narrowing from double.
    Numeric->SetFloatingPointPropertyValue(Numeric->ContainerPtrToValuePtr(Thing), 4.25);
    EXPECT_EQ(Thing->Speed, 4.25f);

    // Pairs a property name with the C++ type text expected for it; containers and object
    // references must spell out their inner types as well.
    struct FCase
    {
        const char* Name;
        FString Type;
    };
    const FCase Cases[] = {
        {"Count", "int32"},
        {"bEnabled", "bool"},
        {"Tag", "FName"},
        {"Colour", "ETestColour"},
        {"Point", "FTestPoint"},
        {"Numbers", "TArray<int32>"},
        {"Names", "TMap<ETestColour, FName>"},
        {"Other", "UTestThing*"},
        {"Held", "TObjectPtr<UTestThing>"},
        {"ThingClass", "TSubclassOf<UTestThing>"},
    };
    for (const FCase& Case : Cases)
    {
        FProperty* Property = UTestThing::StaticClass()->FindPropertyByName(Case.Name);
        ASSERT_NE(Property, nullptr) << Case.Name;
        EXPECT_EQ(Property->GetCPPType(), Case.Type) << Case.Name;
    }
}

TEST(Reflection, EnumeratorsByFullAndShortName)
{
    UEnum* Enum = StaticEnum<ETestColour>();
    // Just the three listed enumerators count; no extra end marker is added.
    EXPECT_EQ(Enum->NumEnums(), 3);
    EXPECT_EQ(Enum->GetNameByValue(2), FName("ETestColour::TC_Blue"));
    EXPECT_EQ(Enum->GetNameStringByValue(1), FString("TC_Green"));
    // Lookup by name accepts both the qualified and the short form, while GetNameByValue returns
    // the qualified one.
    EXPECT_EQ(Enum->GetValueByName("ETestColour::TC_Green"), 1);
    EXPECT_EQ(Enum->GetValueByName("TC_Blue"), 2);
    EXPECT_EQ(Enum->GetValueByName("TC_Purple"), INDEX_NONE);
    EXPECT_EQ(Enum->GetNameByValue(7), NAME_None);
}

TEST(Reflection, FunctionsRunThroughParameterBlocks)
{
    UTestThing* Thing = NewObject<UTestThing>();
    UFunction* Add = Thing->FindFunctionChecked("Add");
    EXPECT_TRUE(Add->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_Native));
    // The return value counts as a parameter: A, B and the result make three.
    ASSERT_EQ(Add->NumParms(), 3);
    EXPECT_TRUE(Add->GetReturnProperty()->HasAnyPropertyFlags(CPF_ReturnParm));

    // The block lays out arguments and result in registration order, so slots 0 and 1 hold 4 and 5
    // and slot 2 receives the result, 12.
    TParmBlock<int32, int32, int32> Block(std::in_place, 4, 5);
    Thing->ProcessEvent(Add, Block.Data());
    EXPECT_EQ(Block.Get<2>(), 4 + 5 + 3);

    UFunction* Fill = Thing->FindFunctionChecked("Fill");
    EXPECT_TRUE(Fill->HasAnyFunctionFlags(FUNC_Const));
    EXPECT_TRUE(Fill->GetOwnProperties()[0]->HasAnyPropertyFlags(CPF_OutParm));
    Thing->Label = "filled";
    // Both parameters are outputs, so the block starts without arguments and ProcessEvent writes 6
    // and the label into it.
    TParmBlock<int32, FString> Out;
    Thing->ProcessEvent(Fill, Out.Data());
    EXPECT_EQ(Out.Get<0>(), 6);
    EXPECT_EQ(Out.Get<1>(), FString("filled"));
}

TEST(Reflection, NativeEventsRunTheMostDerivedBody)
{
    UTestThing* Base = NewObject<UTestThing>();
    UTestDerivedThing* Derived = NewObject<UTestDerivedThing>();
    UTestLeanThing* Lean = NewObject<UTestLeanThing>();
    EXPECT_EQ(Base->Describe(1), 101);
    EXPECT_EQ(Derived->Describe(1), 201) << "a C++ override of the default body";

    // A registered body on a class replaces the native bodies for it and its subclasses.
    UTestDerivedThing::StaticClass()->SetEventBody(
        "Describe",
        [](UObject*, void* Parms, const TFunction<void()>& CallParent)
        {
            // The parent call has to come first, because it writes the result that the next lines
            // raise: 201 becomes 1201. In the other order the parent would overwrite the addition.
            CallParent();
            // Parms is the raw parameter block: the int32 Depth lies at offset 0 and the int32
            // result directly behind it. Another parameter in Describe would move the result and
            // make this offset wrong.
            int32* Result = reinterpret_cast<int32*>(static_cast<uint8*>(Parms) + sizeof(int32));
            *Result += 1000;
        });
    // The parent class is untouched, since a registered body reaches downwards only.
    EXPECT_EQ(Base->Describe(1), 101);
    EXPECT_EQ(Derived->Describe(1), 1201);
    // The lean class has no body of its own yet and picks up the one registered on the derived
    // class: 202 + 1000.
    EXPECT_EQ(Lean->Describe(2), 1202);

    // This body ignores CallParent, so neither the body on the derived class nor the native one
    // runs, and the result is exactly -1.
    UTestLeanThing::StaticClass()->SetEventBody("Describe",
                                                [](UObject*, void* Parms, const TFunction<void()>&)
                                                {
                                                    int32* Result = reinterpret_cast<int32*>(
                                                        static_cast<uint8*>(Parms) + sizeof(int32));
                                                    *Result = -1;
                                                });
    EXPECT_EQ(Lean->Describe(2), -1) << "without the parent call nothing above runs";
    // Registered bodies belong to the class objects, which outlive this test; left in place they
    // would change Describe for later tests in the same process. With both gone, the native 202 is
    // back.
    UTestLeanThing::StaticClass()->RemoveEventBody("Describe");
    UTestDerivedThing::StaticClass()->RemoveEventBody("Describe");
    EXPECT_EQ(Lean->Describe(2), 202);

    Lean->MarkPendingKill();
    EXPECT_EQ(Lean->Describe(2), 0) << "a destroyed object gets no events";
    // The object marked above is cleared away here, so it does not linger into the next test.
    PurgePendingKillObjects();
}

// The signature is registered without the leading F and with the suffix __DelegateSignature, which
// gives TestScoredDelegate__DelegateSignature.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestScoredDelegate, int32, Points, FName, Scorer);
DECLARE_DYNAMIC_DELEGATE_RetVal(bool, FTestVetoDelegate);
IMPLEMENT_DYNAMIC_DELEGATE(FTestScoredDelegate, "/Script/CoreUObjectTests")
IMPLEMENT_DYNAMIC_DELEGATE(FTestVetoDelegate, "/Script/CoreUObjectTests")

TEST(Reflection, DelegateTypesRegisterTheirSignatureInTheirPackage)
{
    // The signatures are looked up by path text alone, so the registry must be complete before the
    // first search.
    FReflectionRegistry::Get().EnsureBuilt();
    auto* Scored =
        FindObject<UFunction>(nullptr, "/Script/CoreUObjectTests.TestScoredDelegate__DelegateSignature");
    ASSERT_NE(Scored, nullptr);
    EXPECT_EQ(Scored->GetPrefixedName(), FString("FTestScoredDelegate"));
    EXPECT_TRUE(Scored->HasAnyFunctionFlags(FUNC_Delegate));
    EXPECT_TRUE(Scored->HasAnyFunctionFlags(FUNC_MulticastDelegate));
    ASSERT_EQ(Scored->NumParms(), 2);
    EXPECT_EQ(Scored->GetOwnProperties()[0]->GetFName(), FName("Points"));
    EXPECT_EQ(Scored->GetOwnProperties()[0]->GetCPPType(), FString("int32"));
    EXPECT_EQ(Scored->GetOwnProperties()[1]->GetFName(), FName("Scorer"));
    EXPECT_EQ(Scored->GetOwnProperties()[1]->GetCPPType(), FString("FName"));
    // A delegate without a result has no return property at all, rather than one of type void.
    EXPECT_EQ(Scored->GetReturnProperty(), nullptr);

    auto* Veto =
        FindObject<UFunction>(nullptr, "/Script/CoreUObjectTests.TestVetoDelegate__DelegateSignature");
    ASSERT_NE(Veto, nullptr);
    EXPECT_TRUE(Veto->HasAnyFunctionFlags(FUNC_Delegate));
    EXPECT_FALSE(Veto->HasAnyFunctionFlags(FUNC_MulticastDelegate));
    ASSERT_NE(Veto->GetReturnProperty(), nullptr);
    EXPECT_EQ(Veto->GetReturnProperty()->GetCPPType(), FString("bool"));
    EXPECT_EQ(Veto->NumParms(), 1) << "the result only";
}

TEST(Reflection, TheRegistryListsEveryTypeUnderItsPackage)
{
    FReflectionRegistry::Get().EnsureBuilt();
    TArray<FString> Names;
    for (const UField* Type : FReflectionRegistry::Get().GetRegisteredTypes())
    {
        // The registry holds types of other packages too; comparing the outer keeps those of the
        // test package.
        if (Type->GetOuter() == FindPackage("/Script/CoreUObjectTests"))
        {
            Names.Add(Type->GetName());
        }
    }
    // Checks for presence only, so further test types can be registered without changing this
    // list.
    for (const char* Expected :
         {"TestThing", "TestDerivedThing", "TestPoint", "ETestColour",
          "TestScoredDelegate__DelegateSignature", "TestVetoDelegate__DelegateSignature"})
    {
        EXPECT_TRUE(Names.Contains(FString(Expected))) << Expected;
    }
    // This pass covers the whole registry, not just the test package: each type must sit directly
    // in a package.
    for (const UField* Type : FReflectionRegistry::Get().GetRegisteredTypes())
    {
        EXPECT_TRUE(Cast<UPackage>(Type->GetOuter())) << *Type->GetName();
    }
}
