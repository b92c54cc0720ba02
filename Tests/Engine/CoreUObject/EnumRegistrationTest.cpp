// Reflected enumerations take their names and values from the enumerators, and a registration that lists
// them incompletely does not compile.
#include "ReflectionTestTypes.h"

#include <gtest/gtest.h>

namespace
{
enum class EGapped : uint8
{
    G_First = 3,
    G_Second = 7,
    G_Third = 8,
    G_MAX,
};

namespace ENested
{
enum Type : uint8
{
    First,
    Second,
};
} // namespace ENested
} // namespace

DECLARE_UENUM(EGapped)
IMPLEMENT_UENUM(EGapped, "/Script/CoreUObjectTests", G_Third, G_First, G_Second)

DECLARE_UENUM(ENested::Type)
IMPLEMENT_UENUM_NAMED(ENested::Type, ENested, "/Script/CoreUObjectTests", First, Second)

namespace
{
using ReflectionDetail::EnumeratorCount;
using ReflectionDetail::ListsEveryEnumeratorOnce;

// The checks IMPLEMENT_UENUM makes: an enumerator left out, one listed twice, or one added to the
// enumeration but not to its registration each fail to compile.
static_assert(EnumeratorCount<ETestColour> == 3);
static_assert(EnumeratorCount<EGapped> == 3, "a _MAX count is not a value");
static_assert(EnumeratorCount<ENested::Type> == 2);
static_assert(ListsEveryEnumeratorOnce<ETestColour>({ETestColour::TC_Blue, ETestColour::TC_Red,
                                                     ETestColour::TC_Green}));
static_assert(!ListsEveryEnumeratorOnce<ETestColour>({ETestColour::TC_Red, ETestColour::TC_Green}),
              "an enumerator missing from the registration");
static_assert(!ListsEveryEnumeratorOnce<ETestColour>({ETestColour::TC_Red, ETestColour::TC_Green,
                                                      ETestColour::TC_Blue, ETestColour::TC_Blue}),
              "a name listed twice");

enum class EGrown : uint8
{
    GR_A,
    GR_B,
    GR_New,
};
static_assert(!ListsEveryEnumeratorOnce<EGrown>({EGrown::GR_A, EGrown::GR_B}),
              "an enumerator added to the enumeration alone");

// A name added to the registration alone: the registration spells it as TEnum::Name, which names nothing.
template <typename E>
concept CHasEnumeratorGR_Extra = requires
{
    E::GR_Extra;
};
static_assert(!CHasEnumeratorGR_Extra<EGrown>, "a registered name that is no enumerator does not compile");
} // namespace

TEST(EnumRegistration, NamesAndValuesComeFromTheEnumerators)
{
    const UEnum* Enum = StaticEnum<EGapped>();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->NumEnums(), 3);
    EXPECT_EQ(Enum->GetValueByNameString("G_First"), 3);
    EXPECT_EQ(Enum->GetValueByNameString("G_Second"), 7);
    EXPECT_EQ(Enum->GetValueByNameString("G_Third"), 8);
    EXPECT_EQ(Enum->GetValueByNameString("G_MAX"), INDEX_NONE);
    EXPECT_EQ(Enum->GetNameStringByValue(7), FString("G_Second"));
}

TEST(EnumRegistration, ANamespacedEnumerationRegistersUnderItsNamespace)
{
    const UEnum* Enum = StaticEnum<ENested::Type>();
    ASSERT_NE(Enum, nullptr);
    EXPECT_EQ(Enum->GetName(), FString("ENested"));
    EXPECT_EQ(Enum->GetValueByNameString("Second"), 1);
    EXPECT_EQ(Enum->GetNameByValue(0), FName("ENested::First"));
}
