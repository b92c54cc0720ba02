// UDemoArcadeLadder: registration, the difficulty range and the demo's draw.
#include "Modes/DemoArcadeLadder.h"

#include "KelvaranMaster/KVRPawn.h"

// Makes the ladder's five settings editable, sets its difficulty range to run from 0.4 to 1, and
// passes the deck, the hand size and the three specials to DrawHand whenever the possible
// opponents are asked for.
IMPLEMENT_CLASS(UDemoArcadeLadder, "/Script/KelvaranContent")
{
    constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
    REFLECT_PROPERTY(Deck, Edit);
    REFLECT_PROPERTY(HandSize, Edit, NonNegative);
    REFLECT_PROPERTY(Rival, Edit);
    REFLECT_PROPERTY(Boss, Edit);
    REFLECT_PROPERTY(FinalOpponent, Edit);
}

UDemoArcadeLadder::UDemoArcadeLadder()
{
    BaseDifficulty = 0.4f;
    MaxDifficulty = 1.f;
}

UDemoArcadeLadder::FOpponentList UDemoArcadeLadder::GetPossibleOpponents_Implementation()
{
    return DrawHand(Deck, HandSize, Rival, Boss, FinalOpponent);
}
