// Shared fixtures of the hit tests: the listener, the burst fighter and the two-fighter hit fixture.
#include "Support/Game/HitFixtures.h"

#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "Support/Game/HitboxFixtures.h"

// Sets up an attacker and a victim on the bare test world and delivers hits by two routes. Receive
// calls the victim's GetHit directly, while AddAttackerHitbox and Register pass a handmade overlap
// through a hitbox. The helpers work on Attacker and Victim, which begin as First and Second but
// part from them once a fighter is replaced. Controllers, cameras and game modes attach to the
// current pair, so replacements come before them.
IMPLEMENT_CLASS(UKVRHitListener, "/Script/GameTests") {}
IMPLEMENT_CLASS(AKVRTestBurstFighter, "/Script/GameTests") {}

void UKVRHitListener::Watch(UKVRHitbox& Hitbox)
{
    Hitbox.OnOpponentPostHit.AddDynamic(this, &UKVRHitListener::OnPostHit);
}

void UKVRHitListener::Watch(AKVRPawn& Fighter)
{
    Fighter.OnPawnBlock.AddDynamic(this, &UKVRHitListener::OnBlock);
    Fighter.OnPawnHit.AddDynamic(this, &UKVRHitListener::OnHit);
}

void FHitTest::SetUp()
{
    FGameTestWorld::SetUp();
    SpawnFighters();
    // Slots are filled before the first step, so the fighters have animations when they first
    // tick.
    FillSlots(*First);
    FillSlots(*Second);
    Step(1);
    Attacker = First;
    Victim = Second;
    // As match set-up gives them from the game instance's defaults.
    Attacker->TransformGain = 1.f;
    Victim->TransformGain = 1.f;
}

AKVRPawn* FHitTest::ReplaceVictim(UClass* Class)
{
    // The class need not be a test fighter, so First and Second are left alone, and what
    // SpawnFighters and SetUp prepared is repeated here by hand.
    AKVRPawn* Fresh = Cast<AKVRPawn>(World->SpawnActor(Class));
    FillSlots(*Fresh);
    // The position is read before the old victim is destroyed, and the height comes from the new
    // fighter's own capsule.
    StandAt(*Fresh, Victim->GetActorLocation().X);
    Fresh->MovementComponent->bIsFacingRight = false;
    Fresh->MovementComponent->bShouldFaceRight = false;
    Fresh->RefreshFacing();
    Fresh->PlayerIndex = 1;
    Fresh->SuperGain = 1.f;
    Fresh->TransformGain = 1.f;
    Victim->Destroy();
    Victim = Fresh;
    // Both directions are linked again, since the attacker still points at the destroyed pawn.
    Victim->Opponent = Attacker;
    Attacker->Opponent = Victim;
    return Fresh;
}

AKVRPawn* FHitTest::ReplaceAttacker(UClass* Class)
{
    AKVRPawn* Fresh = Cast<AKVRPawn>(World->SpawnActor(Class));
    FillSlots(*Fresh);
    // Facing and player index keep their spawn values, as they do for First in SpawnFighters.
    StandAt(*Fresh, Attacker->GetActorLocation().X);
    Fresh->SuperGain = 1.f;
    Fresh->TransformGain = 1.f;
    Attacker->Destroy();
    Attacker = Fresh;
    Attacker->Opponent = Victim;
    Victim->Opponent = Attacker;
    return Fresh;
}

UKVRFighterInputs* FHitTest::GiveVictimHuman()
{
    AKVRPlayerController* Human = World->SpawnActor<AKVRPlayerController>();
    Human->Possess(Victim);
    // Remembered for Hold, which asserts that it is set.
    VictimInputs = Human->Inputs;
    return VictimInputs;
}

// Finds the raw input by asking the victim's own ResolveDirection about each candidate and holds
// the first match. The answer is worked out once, at the call, and the input stays held until
// something else writes DPadState.
void FHitTest::Hold(EKVRMoveDir Direction)
{
    ASSERT_NE(VictimInputs, nullptr);
    // The loop relies on the input values running without gaps from 0 to KVRID_DownRight; a value
    // added after that one would not be tried.
    for (int32 Value = 0; Value <= static_cast<int32>(EKVRInputDir::KVRID_DownRight); ++Value)
    {
        const EKVRInputDir Input = static_cast<EKVRInputDir>(Value);
        if (Victim->ResolveDirection(Input, false) == Direction)
        {
            VictimInputs->DPadState = Input;
            return;
        }
    }
    FAIL() << "no input means that direction";
}

AKVRAIController* FHitTest::GiveVictimCPU(EKVRAIAction Action, EKVRAIBlock Block)
{
    // Unlike in GiveCPUInputs, ticking is left on, so the controller acts on the given action and
    // block by itself. VictimInputs is not set, so this does not prepare Hold.
    AKVRAIController* CPU = World->SpawnActor<AKVRAIController>();
    CPU->Possess(Victim);
    CPU->Action = Action;
    CPU->Block = Block;
    return CPU;
}

AKVRGameMode* FHitTest::GiveVictimGameMode()
{
    // Never finished spawning, so it does not set a match up over the test's fighters.
    FActorSpawnParameters Deferred;
    Deferred.bDeferConstruction = true;
    AKVRGameMode* Mode = World->SpawnActor<AKVRGameMode>(Deferred);
    Victim->GameMode = Mode;
    return Mode;
}

AKVRCamera* FHitTest::GiveCamera()
{
    AKVRCamera* Camera = World->SpawnActor<AKVRCamera>();
    Attacker->Camera = Camera;
    Victim->Camera = Camera;
    return Camera;
}

bool FHitTest::Receive(const FReceivedHit& Hit, bool* bCountered)
{
    bool bCounter = false;
    // The arguments are matched by position and many are neighbouring bools, so a swapped pair
    // would still compile. The counter result comes back through bCounter, a local, which lets
    // callers pass null when they do not need it.
    const bool bLanded = Victim->GetHit(Hit.Height, Hit.Attack, Hit.bUnblockable, Hit.bOverhead, Hit.Launch,
                                        Hit.LaunchSpeed, Hit.bForceComboExtension, Hit.bResetComboExtensions,
                                        Hit.bAntiArmor, Hit.Damage, Hit.ChipDamage, Hit.HitStun,
                                        Hit.BlockStun, Hit.bProjectile, bCounter, Hit.bSuperProjectile);
    if (bCountered)
    {
        *bCountered = bCounter;
    }
    return bLanded;
}

UKVRHitbox* FHitTest::AddAttackerHitbox()
{
    FTestHitboxParams Params;
    Params.Type = UKVRHitbox::StaticClass();
    // Push and launch speed are zeroed so that neither adds movement to the hit under test.
    Params.PushFactor = 0.f;
    Params.LaunchSpeed = FVector2D::ZeroVector;
    return AddTestHitbox(*Attacker, Params);
}

void FHitTest::Register(UKVRHitbox& Hitbox, const FVector& ImpactPoint)
{
    // The overlap is filled in by hand, so the hit does not depend on where the fighters stand. It
    // names the victim as the actor touched, so the hitbox should be the attacker's.
    FKVROverlapInfo Info;
    Info.OtherActor = Victim;
    Info.ThisHB = &Hitbox;
    Info.ImpactPoint = ImpactPoint;
    Hitbox.TryHit(Info);
}

void FHitTest::Lift(AKVRPawn& Fighter, float Height)
{
    // Height is added to the current position: two lifts of 50 raise the fighter by 100.
    Fighter.SetActorLocation(Fighter.GetActorLocation() + FVector(0.f, 0.f, Height));
    // Cleared along with the move, or the fighter would still count as standing while in the air.
    Fighter.MovementComponent->bOnGround = false;
}
