// AKVRAIController: registration of the controller and its vocabulary, and construction.
#include "KelvaranMaster/Input/KVRAIController.h"

#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "MoveNetworkRuntime/MNComboSet.h"
#include "MoveNetworkRuntime/MNNode.h"

IMPLEMENT_UENUM(EKVRAIAction, "/Script/KelvaranMaster", KVRAIA_Stand, KVRAIA_Crouch, KVRAIA_Jump,
                KVRAIA_SuperJump, KVRAIA_Forward, KVRAIA_Human, KVRAIA_CPU)
IMPLEMENT_UENUM(EKVRAIBlock, "/Script/KelvaranMaster", KVRAIB_None, KVRAIB_All, KVRAIB_Crouch,
                KVRAIB_Standing)
IMPLEMENT_UENUM(EKVRAIAutoBurst, "/Script/KelvaranMaster", KVRAIAB_Off, KVRAIAB_Random, KVRAIAB_Fixed)
IMPLEMENT_UENUM(EKVRAIFightState, "/Script/KelvaranMaster", KVRAIFS_Neutral, KVRAIFS_Pressure,
                KVRAIFS_Defense, KVRAIFS_Zoning, KVRAIFS_Combo)

IMPLEMENT_CLASS(AKVRAIController, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(Action);
    REFLECT_PROPERTY(Block);
    REFLECT_PROPERTY(bPushBlock);
    REFLECT_PROPERTY(AutoBurst);
    REFLECT_PROPERTY(FixedAutoBurst);
    REFLECT_PROPERTY(AILevel);
    REFLECT_PROPERTY(PlayerController, CPF_None);
    REFLECT_PROPERTY(Inputs, CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_InstancedReference);
    REFLECT_PROPERTY(ComboSet, CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(SuperMoves, CPF_NativeAccessSpecifierPrivate);
    REFLECT_PROPERTY(UltraMoves, CPF_NativeAccessSpecifierPrivate);
}

AKVRAIController::AKVRAIController(const FObjectInitializer& ObjectInitializer)
{
    PrimaryActorTick.bCanEverTick = true;
    Inputs = ObjectInitializer.CreateDefaultSubobject<UKVRFighterInputs>("FighterInputs");
    ComboSet = ObjectInitializer.CreateDefaultSubobject<UMNComboSet>("ComboSet");
}
