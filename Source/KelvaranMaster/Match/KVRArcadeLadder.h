// UKVRArcadeLadder: the running state of an arcade, its CPU opponents in order and a difficulty that rises
// from the first match to the last.
#pragma once

#include "CoreUObject/CoreUObject.h"

class AKVRPawn;
class UKVRGameInstance;

/**
 * Content subclasses the ladder, keeps it in the game instance, supplies the candidates through
 * GetPossibleOpponents and steps it with MoveToNextOpponent; nothing in the game steps it or applies its
 * difficulty by itself.
 */
class UKVRArcadeLadder : public UObject
{
    UCLASS_BODY(UKVRArcadeLadder, UObject)

    using FOpponentList = TArray<TSubclassOf<AKVRPawn>>;

    /** Difficulty of the first match. */
    float BaseDifficulty = 0.f;
    /** Difficulty of the last match. */
    float MaxDifficulty = 0.f;
    /** The ladder, first opponent first. */
    FOpponentList Opponents;
    /** Index of the current opponent. */
    int32 ArcadeIndex = 0;

    /** Linear from BaseDifficulty at the first opponent to MaxDifficulty at the last (and on past it); a
     *  ladder of fewer than two opponents plays at MaxDifficulty. */
    float CurrentDifficulty() const;
    /** The current opponent; null past either end of the ladder. */
    TSubclassOf<AKVRPawn> CurrentOpponent() const;
    /**
     * A random ladder: up to Count classes drawn from Deck (the three specials taken out of it first), then
     * rivalPawn, bossPawn and MechaPawn, always. The draw never picks the last class left in the deck while
     * others remain, so the deck's last class comes last among the drawn ones.
     */
    FOpponentList DrawHand(FOpponentList Deck, int32 Count, TSubclassOf<AKVRPawn> rivalPawn,
                           TSubclassOf<AKVRPawn> bossPawn, TSubclassOf<AKVRPawn> MechaPawn);
    /** The game instance of the ladder's world, when it is the game's. */
    UKVRGameInstance* GetGameInstance() const;
    /** The candidates Initialize loads; content decides them. */
    FOpponentList GetPossibleOpponents();
    virtual FOpponentList GetPossibleOpponents_Implementation();
    /** Loads the ladder from GetPossibleOpponents; the position is kept. */
    void Initialize();
    bool IsArcadeComplete() const;
    bool IsFirstMatch() const;
    /** Moves on one opponent, past the end too (IsArcadeComplete then reads true). */
    void MoveToNextOpponent();
};
