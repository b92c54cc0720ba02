// UKVRArcadeLadder: registration, the difficulty curve, the position and the random draw of a ladder.
#include "KelvaranMaster/Match/KVRArcadeLadder.h"

#include "Core/Math/MathUtility.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

namespace
{
constexpr EFunctionFlags Callable = FUNC_BlueprintCallable;
constexpr EFunctionFlags Pure = FUNC_BlueprintCallable | FUNC_BlueprintPure;
} // namespace

IMPLEMENT_CLASS(UKVRArcadeLadder, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(BaseDifficulty, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible);
    REFLECT_PROPERTY(MaxDifficulty, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible);
    // Blueprints can read the list but not assign it, while ArcadeIndex below is writable, so code
    // here can't assume the index fits the list.
    REFLECT_PROPERTY(Opponents, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
    REFLECT_PROPERTY(ArcadeIndex, CPF_Edit | CPF_BlueprintVisible);
    REFLECT_FUNCTION(CurrentDifficulty, Pure);
    REFLECT_FUNCTION(CurrentOpponent, Pure);
    REFLECT_FUNCTION(DrawHand, Callable, "Deck", "Count", "rivalPawn", "bossPawn", "MechaPawn");
    REFLECT_FUNCTION(GetGameInstance, Pure);
    REFLECT_EVENT(GetPossibleOpponents);
    REFLECT_FUNCTION(Initialize, Callable);
    REFLECT_FUNCTION(IsArcadeComplete, Pure);
    REFLECT_FUNCTION(IsFirstMatch, Pure);
    REFLECT_FUNCTION(MoveToNextOpponent, Callable);
    Builder.SetClassFlags(CLASS_Abstract);
}

float UKVRArcadeLadder::CurrentDifficulty() const
{
    const int32 Count = Opponents.Num();
    // Guards the division by Count - 1, which would be zero for a single opponent.
    if (Count < 2)
    {
        return MaxDifficulty;
    }
    // With base 1, maximum 3 and five opponents, index 2 gives 1 + 2 * 2 / 4 = 2. Nothing clamps
    // the index, so index 5 gives 3.5.
    return BaseDifficulty +
           (MaxDifficulty - BaseDifficulty) * static_cast<float>(ArcadeIndex) / static_cast<float>(Count - 1);
}

TSubclassOf<AKVRPawn> UKVRArcadeLadder::CurrentOpponent() const
{
    // The check covers an empty ladder, a negative index and the position just past the last
    // opponent.
    return Opponents.IsValidIndex(ArcadeIndex) ? Opponents[ArcadeIndex] : nullptr;
}

UKVRArcadeLadder::FOpponentList UKVRArcadeLadder::DrawHand(FOpponentList Deck, int32 Count,
                                                           TSubclassOf<AKVRPawn> rivalPawn,
                                                           TSubclassOf<AKVRPawn> bossPawn,
                                                           TSubclassOf<AKVRPawn> MechaPawn)
{
    const TSubclassOf<AKVRPawn> Specials[] = {rivalPawn, bossPawn, MechaPawn};
    for (const TSubclassOf<AKVRPawn>& Special : Specials)
    {
        // Deck is a by-value copy, so the caller's array keeps its specials. Remove takes out
        // every matching entry.
        Deck.Remove(Special);
    }
    FOpponentList Hand;
    // A short deck ends the draw early: four classes left and a Count of 10 give 4 + 3 = 7
    // entries. A Count of zero or less leaves just the specials.
    while (Hand.Num() < Count && !Deck.IsEmpty())
    {
        const int32 Picked = FMath::RandRange(0, Deck.Num() - 2);
        Hand.Add(Deck[Picked]);
        Deck.RemoveAt(Picked);
    }
    for (const TSubclassOf<AKVRPawn>& Special : Specials)
    {
        // Added unchecked, so a null special still takes up a rung, and CurrentOpponent can return
        // null before the ladder is complete.
        Hand.Add(Special);
    }
    return Hand;
}

UKVRGameInstance* UKVRArcadeLadder::GetGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr;
}

UKVRArcadeLadder::FOpponentList UKVRArcadeLadder::GetPossibleOpponents()
{
    EVENT_BODY(GetPossibleOpponents);
}

UKVRArcadeLadder::FOpponentList UKVRArcadeLadder::GetPossibleOpponents_Implementation()
{
    // Without an override the ladder stays empty, and IsFirstMatch and IsArcadeComplete are both
    // true at index 0.
    return {};
}

void UKVRArcadeLadder::Initialize()
{
    // Replaces the whole list. Starting over also needs ArcadeIndex set back to 0.
    Opponents = GetPossibleOpponents();
}

bool UKVRArcadeLadder::IsArcadeComplete() const
{
    return ArcadeIndex >= Opponents.Num();
}

bool UKVRArcadeLadder::IsFirstMatch() const
{
    return ArcadeIndex == 0;
}

void UKVRArcadeLadder::MoveToNextOpponent()
{
    ++ArcadeIndex;
}
