// UKVRGameInstance: defaults, the mode helpers and the key binding sets.
#include "KelvaranMaster/Match/KVRGameInstance.h"

#include <gtest/gtest.h>

namespace
{
/** The keys of a binding set in the order its maps were filled: Up, Down, Left, Right, then the attacks. */
TArray<FKey> KeysInOrder(const FKVRPlayerBindings& Bindings)
{
    // Relies on TMap iterating in the order of insertion, which holds while nothing has been
    // removed. The tests that use it only pass sets that are freshly filled.
    TArray<FKey> Keys;
    for (const auto& Pair : Bindings.Directions)
    {
        Keys.Add(Pair.Value);
    }
    for (const auto& Pair : Bindings.Attacks)
    {
        Keys.Add(Pair.Value);
    }
    return Keys;
}

// Each test gets its own instance, so a mode or binding changed in one can't reach another.
UKVRGameInstance* MakeInstance()
{
    return NewObject<UKVRGameInstance>();
}
} // namespace

TEST(FKVRGameInstanceTest, ConstructorDefaults)
{
    const UKVRGameInstance* Instance = MakeInstance();
    EXPECT_EQ(Instance->P1ControllerID, -1);
    EXPECT_EQ(Instance->P2ControllerID, -1);
    EXPECT_EQ(Instance->MenuControllerID, -1);
    EXPECT_TRUE(Instance->bTrainingAutoRefill);
    // Joined with or, so a single mode that starts on is enough to fail.
    EXPECT_FALSE(Instance->bTrainingMode || Instance->bVersusCPU || Instance->bCPUVersusCPU ||
                 Instance->bArcadeMode);
    EXPECT_FLOAT_EQ(Instance->AILevel, 1.f);
    EXPECT_EQ(Instance->TrainingRingsRegen, 50);
    EXPECT_FLOAT_EQ(Instance->TransformGain, 1.f);
    EXPECT_FLOAT_EQ(Instance->SuperGain, 1.f);
    EXPECT_TRUE(Instance->bInputsVisible);
    EXPECT_FALSE(Instance->bHitboxesVisible);
    // One keyboard set at index 0 and three gamepad sets at 1 to 3, as the next test checks.
    EXPECT_EQ(Instance->Bindings.Num(), 4);
}

TEST(FKVRGameInstanceTest, TheFirstBindingSetIsTheKeyboardAndTheOthersTheGamepad)
{
    const UKVRGameInstance* Instance = MakeInstance();
    // Four directions come first and six attacks after them, so V, at index 8, belongs to the
    // fifth attack.
    const TArray<FKey> Keyboard{EKeys::Up, EKeys::Down, EKeys::Left, EKeys::Right, EKeys::A,
                                EKeys::S,  EKeys::D,    EKeys::Z,    EKeys::V,     EKeys::X};
    const TArray<FKey> Gamepad{EKeys::Gamepad_DPad_Up,          EKeys::Gamepad_DPad_Down,
                               EKeys::Gamepad_DPad_Left,        EKeys::Gamepad_DPad_Right,
                               EKeys::Gamepad_FaceButton_Left,  EKeys::Gamepad_FaceButton_Top,
                               EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_FaceButton_Bottom,
                               EKeys::Gamepad_RightTrigger,     EKeys::Gamepad_RightShoulder};
    EXPECT_EQ(KeysInOrder(Instance->Bindings[0]), Keyboard);
    for (int32 Index = 1; Index < 4; ++Index)
    {
        EXPECT_EQ(KeysInOrder(Instance->Bindings[Index]), Gamepad) << Index;
    }
    // The lists above prove only the order of the keys. Looking up an attack by name ties a key to
    // its action, here the fifth and, below, the sixth.
    EXPECT_EQ(Instance->Bindings[0].Attacks.FindRef(EKVRInputAttack::KVRIA_MediumHeavy), EKeys::V);
    EXPECT_EQ(Instance->Bindings[2].Attacks.FindRef(EKVRInputAttack::KVRIA_Transform),
              EKeys::Gamepad_RightShoulder);
    // Diagonals have no key of their own in the set; only the four plain directions are bound.
    EXPECT_FALSE(Instance->Bindings[0].Directions.Contains(EKVRInputDir::KVRID_UpLeft));
}

TEST(FKVRGameInstanceTest, TheNullSetBindsTheSameSlotsToTheInvalidKey)
{
    const UKVRGameInstance* Instance = MakeInstance();
    const FKVRPlayerBindings Null = Instance->GetNullBindings();
    // The maps are full and only their keys are invalid. That sets this apart from a set with
    // empty maps, which SetNullBindingsToDefaults treats differently.
    EXPECT_EQ(Null.Directions.Num(), 4);
    EXPECT_EQ(Null.Attacks.Num(), 6);
    for (const FKey& Key : KeysInOrder(Null))
    {
        EXPECT_EQ(Key, EKeys::Invalid);
    }
    EXPECT_EQ(Instance->GetInvalidKey(), EKeys::Invalid);
    // The invalid key has no name, so it can also be recognised by its name being None.
    EXPECT_TRUE(Instance->GetInvalidKey().GetFName().IsNone());
}

struct FModeCase
{
    bool bTraining;
    bool bVersusCPU;
    bool bCPUVersusCPU;
    bool bArcade;
    bool bSinglePlayer;
};

TEST(FKVRGameInstanceTest, SinglePlayerModesAreTrainingVersusCPUAndCPUAgainstCPU)
{
    // No mode at all, then each mode alone. Arcade by itself doesn't count as single-player here.
    const FModeCase Cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true},
        {false, true, false, false, true},   {false, false, true, false, true},
        {false, false, false, true, false},
    };
    UKVRGameInstance* Instance = MakeInstance();
    for (const FModeCase& Case : Cases)
    {
        // All four flags are written in every pass, so the mode of the previous row can't stay on.
        Instance->bTrainingMode = Case.bTraining;
        Instance->bVersusCPU = Case.bVersusCPU;
        Instance->bCPUVersusCPU = Case.bCPUVersusCPU;
        Instance->bArcadeMode = Case.bArcade;
        EXPECT_EQ(Instance->IsSinglePlayerMode(), Case.bSinglePlayer);
    }
}

TEST(FKVRGameInstanceTest, ResetModeDataClearsOnlyTheModes)
{
    UKVRGameInstance* Instance = MakeInstance();
    Instance->bTrainingMode = Instance->bVersusCPU = Instance->bCPUVersusCPU = Instance->bArcadeMode = true;
    // From here the other settings are moved off their defaults (auto-refill from true to false,
    // the ID from -1 to 2, the gain from 1 to 2), so a reset that put back more than the modes
    // would show.
    Instance->bTrainingAutoRefill = false;
    Instance->P1ControllerID = 2;
    Instance->SuperGain = 2.f;
    Instance->Bindings[0].Directions.Empty();
    Instance->ResetModeData();
    EXPECT_FALSE(Instance->bTrainingMode || Instance->bVersusCPU || Instance->bCPUVersusCPU ||
                 Instance->bArcadeMode);
    EXPECT_FALSE(Instance->bTrainingAutoRefill);
    EXPECT_EQ(Instance->P1ControllerID, 2);
    EXPECT_FLOAT_EQ(Instance->SuperGain, 2.f);
    EXPECT_EQ(Instance->Bindings[0].Directions.Num(), 0);
}

TEST(FKVRGameInstanceTest, RestoreBindingDefaultsByIndex)
{
    UKVRGameInstance* Instance = MakeInstance();
    // Adding a key that is already in the map replaces its value, so Up now points to W and the
    // set still has four directions.
    Instance->Bindings[0].Directions.Add(EKVRInputDir::KVRID_Up, EKeys::W);
    Instance->Bindings[3].Attacks.Empty();
    Instance->RestoreBindingDefaults(0);
    Instance->RestoreBindingDefaults(3);
    // Each index gets back its own kind of default: the keyboard for 0 and the gamepad for 3.
    EXPECT_EQ(Instance->Bindings[0], Instance->GetKeyboardDefaults());
    EXPECT_EQ(Instance->Bindings[3], Instance->GetGamepadDefaults());
    // Damaged on purpose and left so: if a call with a bad index restored this set, its attacks
    // would come back.
    Instance->Bindings[1].Attacks.Empty();
    // One past the end and one before the start. Both must be ignored, without a change to any set
    // or to the size of the array.
    Instance->RestoreBindingDefaults(4);
    Instance->RestoreBindingDefaults(-1);
    EXPECT_EQ(Instance->Bindings[1].Attacks.Num(), 0);
    EXPECT_EQ(Instance->Bindings.Num(), 4);
}

TEST(FKVRGameInstanceTest, OnlyEntriesWithBothMapsEmptyAreRestored)
{
    UKVRGameInstance* Instance = MakeInstance();
    // The three sets cover the three situations: both maps empty, only the directions empty, and
    // full maps with invalid keys.
    Instance->Bindings[0].Directions.Empty();
    Instance->Bindings[0].Attacks.Empty();
    Instance->Bindings[1].Directions.Empty();
    Instance->Bindings[2] = Instance->GetNullBindings();
    Instance->SetNullBindingsToDefaults();
    // Only the first set met the condition, and it gets the keyboard back because of its index.
    EXPECT_EQ(Instance->Bindings[0], Instance->GetKeyboardDefaults());
    // Attacks are still bound in this set, so it isn't taken as empty and its directions stay
    // missing.
    EXPECT_EQ(Instance->Bindings[1].Directions.Num(), 0);
    // Entries with an invalid key still count as entries, so a set that was unbound on purpose
    // keeps its state.
    EXPECT_EQ(Instance->Bindings[2], Instance->GetNullBindings());
}
