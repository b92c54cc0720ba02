// The game module: its name and module object, and every type it registers under "/Script/KelvaranMaster"
// compared with the list below; and every script type the demo content names resolves to a registered type.
#include "Core/Misc/Paths.h"
#include "CoreUObject/Modules/ModuleManager.h"
#include "CoreUObject/UObject/Reflection.h"
#include "CoreUObject/UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Has no trailing dot. Code that builds or matches a type path adds the dot itself, so a package
// whose name merely begins the same way does not match.
constexpr const char* GamePackage = "/Script/KelvaranMaster";

// What the game module registers, by the names the code declares them with.
constexpr const char* GameClasses[] = {
    "AKVRPawn",
    "AKVRPawn_Transformed",
    "AKVRPawn_Burst",
    "AKVRPawn_CharacterSelection",
    "ANewAnimTestPawn",
    "UKVRMovementComponent",
    "UKVRSkeletalMeshComponent",
    "UKVRAnimSingleNodeInstance",
    "UKVRBlueprintFunctionLibrary",
    "UKVRCapsuleComponent",
    "UKVRHurtbox",
    "UKVRHitShape",
    "UKVRHitbox",
    "UKVRHitbox_Grab",
    "UKVRAnimNotify_Invincibility",
    "UKVRAnimNotify_FreezeOpponent",
    "UKVRAnimNotify_Movement",
    "UKVRAnimNotify_SpecialCancel",
    "UKVRAnimNotify_CanAct",
    "UKVRAnimNotify_BlockSuper",
    "UKVRAnimNotify_Hitbox",
    "UKVRAnimNotify_MultiHitbox",
    "UKvRAnimNotify_Counter",
    "UKvRAnimNotify_GrabRotate",
    "UKvRAnimNotify_GrabType",
    "UKvRAnimNotify_SuperArmor",
    "UTechWindow",
    "AKVRProjectile",
    "UKVRAnimNotify_Projectile",
    "AKVRVeskoRing",
    "AKVRCinematicScript",
    "UKVRAnimNotify",
    "UKVRAnimNotifyState",
    "UKVRAnimNotify_CinematicScript",
    "UKVRFighterInputs",
    "UMotionProcessor",
    "UQuarterCircleProcessor",
    "UReverseQuarterCircleProcessor",
    "UDragonPunchProcessor",
    "UHalfCircleProcessor",
    "UFullCircleProcessor",
    "UChargeProcessor",
    "URagingDemonProcessor",
    "AKVRPlayerController",
    "AKVRUnassignedPlayerController",
    "AKVRAIController",
    "UKVRGameInstance",
    "AKVRGameMode",
    "AKVRStageBounds",
    "AKVRWorldSettings",
    "AKVRCamera",
    "UKVRCameraArmShaker",
    "UKVRHitShaker",
    "UKVRBounceShaker",
    "AKVRHUD",
    "UKVRArcadeLadder",
};
// Names keep their type letter here, because the registry reports declared names with it. Lookups
// by registered name skip that letter.
constexpr const char* GameStructs[] = {
    "FKVRAnimSingleNodeInstanceProxy", "FKVROverlapInfo", "FKVRInputMove", "FKVRInput", "FMotionProgress",
    "FKVRCameraWorldSettings",
};
// Enums are the exception to the dropped letter: they are registered under the full name, E
// included.
constexpr const char* GameEnums[] = {
    "EKVRPawnState", "EKVRDirectionMode", "EKVRCounter",       "EKVRLaunchType",
    "EKVRHitHeight", "EKVRGrab",          "EKVRVeskoRingMode", "EKVRAIAction",
    "EKVRAIBlock",   "EKVRAIFightState",  "EKVRAIAutoBurst",
};
// A delegate is registered as a signature function: FLandDelegate is found as
// LandDelegate__DelegateSignature.
constexpr const char* GameDelegates[] = {"FPawnHitDelegate", "FHitboxCollisionDelegate", "FLandDelegate",
                                         "FWallTouchDelegate"};

// A class and the native events it declares itself. An event inherited from a parent belongs in
// the parent's entry, because the test checks the owning class.
struct FClassEvents
{
    const char* Class;
    std::vector<const char*> Events;
};
// Just classes that declare native events need an entry. This table is checked one way: a listed
// event must exist, but an unlisted one is not reported.
const FClassEvents GameEvents[] = {
    {"AKVRPawn",
     {"OnAnimationEnd", "OnLanded", "OnKVRAnimNotify", "OnTrainingRefill", "OnTurnaround", "OnWallHit"}},
    {"AKVRCinematicScript", {"OnCinematicStart", "OnCinematicEnd", "OnCinematicInterrupted"}},
    {"AKVRProjectile", {"OnOpponentHit", "OnTimeOut", "ProjectileDeath"}},
    {"AKVRVeskoRing", {"OnCollected"}},
    {"AKVRGameMode", {"Initialized"}},
    {"UKVRArcadeLadder", {"GetPossibleOpponents"}},
};

/** The type registered in the game's package under RegisteredName, or null. */
template <typename T>
T* FindGameType(const std::string& RegisteredName)
{
    // Joins package and name into a full path, such as "/Script/KelvaranMaster.KVRHUD", so no
    // outer object is needed for the search.
    return FindObject<T>(nullptr, FString(std::string(GamePackage) + "." + RegisteredName));
}

/** Every type registered in Package: "kind DeclaredName". */
std::set<std::string> RegisteredIn(const char* Package)
{
    // Runs before the package lookup and the walk over the types, so that both see a built
    // registry.
    FReflectionRegistry::Get().EnsureBuilt();
    // If the package is not found, the result is an empty set and the comparison reports every
    // listed name as missing.
    const UPackage* Found = FindPackage(Package);
    std::set<std::string> Out;
    for (const UField* Type : FReflectionRegistry::Get().GetRegisteredTypes())
    {
        // The test of Found matters: without it, a type with no outer would equal a null package
        // and be counted as the game's.
        if (Found && Type->GetOuter() == Found)
        {
            // The kind is part of the entry, as in "class AKVRPawn", so a type registered as the
            // wrong kind shows up as a difference even when its name is right.
            Out.insert(std::string(FReflectionRegistry::GetTypeKindName(*Type)) + " " +
                       FReflectionRegistry::GetDeclaredTypeName(*Type).ToStdString());
        }
    }
    return Out;
}

// Builds its entries in the same "kind DeclaredName" form as RegisteredIn. The two must stay
// alike, or nothing would match.
std::set<std::string> Expected()
{
    std::set<std::string> Out;
    // Taking Names by reference keeps its array type, so one lambda can loop over lists of
    // different lengths. By value it would decay to a pointer and the loop would not compile.
    auto Add = [&Out](const char* Kind, const auto& Names)
    {
        for (const char* Name : Names)
        {
            Out.insert(std::string(Kind) + " " + Name);
        }
    };
    Add("class", GameClasses);
    Add("struct", GameStructs);
    Add("enum", GameEnums);
    Add("delegate", GameDelegates);
    return Out;
}
} // namespace

TEST(GameModule, IsThePrimaryGameModuleWithTheDefaultGameModuleObject)
{
    FModuleManager& Modules = FModuleManager::Get();
    EXPECT_EQ(Modules.GetPrimaryGameModuleName(), FName("KelvaranMaster"));
    IModuleInterface* Module = Modules.GetModule("KelvaranMaster");
    ASSERT_NE(Module, nullptr);
    EXPECT_TRUE(Module->IsGameModule());
    EXPECT_TRUE(Module->SupportsDynamicReloading());
    EXPECT_TRUE(Module->SupportsAutomaticShutdown());
    // The registry is built before the package is looked up, so this test does not depend on
    // another one having run first.
    FReflectionRegistry::Get().EnsureBuilt();
    const UPackage* Package = FindPackage(GamePackage);
    ASSERT_NE(Package, nullptr);
    EXPECT_TRUE(Package->PackageFlags & PKG_CompiledIn);
}

TEST(GameModule, RegistersExactlyTheListedTypesUnderItsPackage)
{
    const std::set<std::string> Registered = RegisteredIn(GamePackage);
    const std::set<std::string> Listed = Expected();
    std::vector<std::string> Missing;
    // set_difference needs both ranges sorted the same way, which std::set provides. It runs in
    // both directions, so a renamed type appears twice: its old name as missing and its new one as
    // unlisted.
    std::set_difference(Listed.begin(), Listed.end(), Registered.begin(), Registered.end(),
                        std::back_inserter(Missing));
    std::vector<std::string> Unlisted;
    std::set_difference(Registered.begin(), Registered.end(), Listed.begin(), Listed.end(),
                        std::back_inserter(Unlisted));
    // Compared with an empty vector instead of tested with empty(), so a failure prints the names.
    EXPECT_EQ(Missing, std::vector<std::string>{}) << "listed but not registered";
    EXPECT_EQ(Unlisted, std::vector<std::string>{}) << "registered but not listed";
}

TEST(GameModule, TypesAreRegisteredWithoutTheirTypeLetterAndStructuresCanBeMade)
{
    FReflectionRegistry::Get().EnsureBuilt();
    for (const char* Name : GameClasses)
    {
        // Name + 1 skips the type letter: "AKVRPawn" is looked up as "KVRPawn".
        const UClass* Class = FindGameType<UClass>(Name + 1);
        // Stops at the first missing type, since the next line would follow a null pointer.
        ASSERT_NE(Class, nullptr) << Name;
        EXPECT_TRUE(Class->IsNative()) << Name;
    }
    for (const char* Name : GameStructs)
    {
        const UScriptStruct* Struct = FindGameType<UScriptStruct>(Name + 1);
        ASSERT_NE(Struct, nullptr) << Name;
        // The structure operations the engine makes and copies values with.
        const FValueOps& Ops = Struct->GetOps();
        // The size and both function pointers are needed to make a value of the structure in raw
        // memory and destroy it again.
        EXPECT_GT(Ops.Size, 0) << Name;
        EXPECT_NE(Ops.Construct, nullptr) << Name;
        EXPECT_NE(Ops.Destruct, nullptr) << Name;
    }
    // The lookup is used without a null check because this name is in GameStructs, so the loop
    // above has already asserted that it is found.
    EXPECT_EQ(FindGameType<UScriptStruct>("KVRAnimSingleNodeInstanceProxy")->GetSuperStruct()->GetName(),
              FString("AnimSingleNodeInstanceProxy"));
    // The full name is passed, with no + 1.
    for (const char* Name : GameEnums)
    {
        EXPECT_NE(FindGameType<UEnum>(Name), nullptr) << Name;
    }
    for (const char* Name : GameDelegates)
    {
        // "FPawnHitDelegate" becomes "PawnHitDelegate__DelegateSignature": the letter is dropped
        // and the suffix added.
        const UFunction* Signature = FindGameType<UFunction>(std::string(Name + 1) + "__DelegateSignature");
        ASSERT_NE(Signature, nullptr) << Name;
        EXPECT_TRUE(Signature->HasAnyFunctionFlags(FUNC_Delegate)) << Name;
    }
}

TEST(GameModule, EachClassRegistersItsNativeEvents)
{
    FReflectionRegistry::Get().EnsureBuilt();
    for (const FClassEvents& Entry : GameEvents)
    {
        const UClass* Class = FindGameType<UClass>(Entry.Class + 1);
        ASSERT_NE(Class, nullptr) << Entry.Class;
        for (const char* Event : Entry.Events)
        {
            // The lookup by name could also return a function from a parent class, so the owner is
            // compared below.
            const UFunction* Function = Class->FindFunctionByName(FName(Event));
            ASSERT_NE(Function, nullptr) << Entry.Class << "." << Event;
            EXPECT_EQ(Function->GetOwnerClass(), Class) << Entry.Class << "." << Event;
            // Comparing the masked flags with the mask itself requires every bit of
            // FUNC_NativeEvent, where a plain non-zero test would accept any one of them.
            EXPECT_EQ(Function->FunctionFlags & FUNC_NativeEvent, FUNC_NativeEvent)
                << Entry.Class << "." << Event;
        }
    }
}

TEST(GameModule, BoolsAreRegisteredAsNativeOneByteBools)
{
    FReflectionRegistry::Get().EnsureBuilt();
    const UPackage* Package = FindPackage(GamePackage);
    // Counts the properties checked, so that the test cannot pass by finding none.
    int32 Bools = 0;
    // Looks at the owner's own properties alone; inherited ones are checked when their declaring
    // type comes up.
    auto Check = [&Bools](const UStruct& Owner)
    {
        for (const FProperty* Property : Owner.GetOwnProperties())
        {
            if (CastField<FBoolProperty>(Property))
            {
                ++Bools;
                EXPECT_EQ(Property->GetSize(), 1) << *Owner.GetName() << "." << *Property->GetName();
            }
        }
    };
    for (const UField* Type : FReflectionRegistry::Get().GetRegisteredTypes())
    {
        // Types of the engine's packages are in the same registry and are skipped.
        if (Type->GetOuter() != Package)
        {
            continue;
        }
        if (const auto* Struct = dynamic_cast<const UStruct*>(Type))
        {
            Check(*Struct);
        }
        // Separate from the branch above, not an alternative to it: a class is also a UStruct, so
        // its properties are checked first and its functions here.
        if (const auto* Class = dynamic_cast<const UClass*>(Type))
        {
            for (const auto& Pair : Class->GetOwnFunctions())
            {
                // A function's parameters are its properties, so bools passed to or returned from
                // functions are held to the same size.
                Check(*Pair.Value);
            }
        }
    }
    EXPECT_GT(Bools, 0);
}

TEST(GameModule, EveryScriptTypeTheDemoContentNamesIsRegistered)
{
    FReflectionRegistry::Get().EnsureBuilt();
    // Matches a whole quoted value of the form "/Script/Package.Type", with the path without its
    // quotes as group 1. A value with anything more inside the quotes, such as a further ":" part,
    // does not match.
    const std::regex ScriptPath("\"(/Script/[A-Za-z0-9_]+\\.[A-Za-z0-9_]+)\"");
    const std::filesystem::path Root = FPaths::ProjectContentDir().ToStdString();
    std::set<std::string> Named;
    for (const auto& File : std::filesystem::recursive_directory_iterator(Root))
    {
        // The comparison is exact, so just files with a lower-case .json extension are read.
        if (File.path().extension() != ".json")
        {
            continue;
        }
        std::ifstream In(File.path());
        std::stringstream Text;
        Text << In.rdbuf();
        const std::string Contents = Text.str();
        for (std::sregex_iterator It(Contents.begin(), Contents.end(), ScriptPath), End; It != End; ++It)
        {
            // The set drops repeats, so a type named in many files is looked up and reported once.
            Named.insert((*It)[1]);
        }
    }
    // With no names collected, the loop below would check nothing and still pass.
    ASSERT_FALSE(Named.empty());
    int32 GameTypes = 0;
    for (const std::string& Path : Named)
    {
        const UField* Type = FindObject<UField>(nullptr, FString(Path));
        // An expectation, not an assertion, so one run lists every unresolved path.
        EXPECT_NE(Type, nullptr) << Path;
        // rfind from position 0 can match just at the start, which makes this a prefix test.
        // "/Script/KelvaranMaster.KVRPawn" counts, while a path in another package adds 0.
        GameTypes += Path.rfind(std::string(GamePackage) + ".", 0) == 0 ? 1 : 0;
    }
    // Shows that the content really names types of the game, not just of the engine.
    EXPECT_GT(GameTypes, 0);
}
