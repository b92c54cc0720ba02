// UDemoArcadeLadder: the demo's arcade: a hand drawn from the demo fighters, then the rival, the boss and the
// final opponent, at a difficulty rising from an easy first match to full strength.
#pragma once

#include "KelvaranMaster/Match/KVRArcadeLadder.h"

class UDemoArcadeLadder : public UKVRArcadeLadder
{
    UCLASS_BODY(UDemoArcadeLadder, UKVRArcadeLadder)

    UDemoArcadeLadder();

    /** The fighters the hand is drawn from (the specials are taken out of it). */
    FOpponentList Deck;
    /** Opponents drawn before the three specials. */
    int32 HandSize = 2;
    TSubclassOf<AKVRPawn> Rival;
    TSubclassOf<AKVRPawn> Boss;
    TSubclassOf<AKVRPawn> FinalOpponent;

    /** A new hand of the deck, then the rival, the boss and the final opponent. */
    FOpponentList GetPossibleOpponents_Implementation() override;
};
