// AKVRGameMode: match set-up, from the stage's first frame to a linked match with its camera.
#include "Engine/Camera/CameraComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRUnassignedPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRCameraArmShaker.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "KelvaranMaster/Match/KVRStageBounds.h"
#include "KelvaranMaster/Match/KVRWorldSettings.h"

// Builds a match in one fixed chain run by BeginPlay: check what is needed, clear old players,
// create and place both fighters with their transformed forms, link them, add idle controllers,
// then spawn and configure the camera. The steps share Player1, Player2 and Camera, and later
// steps dereference them without a check because the earlier ones stop the chain on failure.
// DefaultPawnClass and PlayerControllerClass act as hidden arguments to CreatePlayer, so they must
// be set before each call. A failure logs a warning and leaves in place what was already made.
DEFINE_LOG_CATEGORY(LogKVRMatchSetup)

namespace
{
/** The path of a class for a log line, or "none". */
FString ClassPathOf(const UClass* Class)
{
    return Class ? Class->GetPathName() : FString("none");
}

constexpr float ShakeRampInShare = 0.125f;
constexpr float ShakeRampOutShare = 0.75f;

// Without a capsule the radius and the half height are 0, so PlaceFighter still works and puts the
// actor's own location on the start point.
float ScaledRadius(const AKVRPawn& Fighter)
{
    return Fighter.Capsule ? Fighter.Capsule->GetScaledCapsuleRadius() : 0.f;
}

float ScaledHalfHeight(const AKVRPawn& Fighter)
{
    return Fighter.Capsule ? Fighter.Capsule->GetScaledCapsuleHalfHeight() : 0.f;
}

/** Any of the modes in which player 2 is a CPU fighter. */
bool IsPlayer2CPU(const UKVRGameInstance& GameInstance)
{
    // Reads the same flags as the game instance's IsSinglePlayerMode. The choice of player 1's id,
    // player 2's set-up and the idle controllers all rely on this answer and have to agree on it.
    return GameInstance.bTrainingMode || GameInstance.bVersusCPU || GameInstance.bCPUVersusCPU;
}

/** Shake values from a stage's settings: amplitude, speed and length, ramps by share of the length. */
void ConfigureShaker(UKVRCameraArmShaker* Shaker, float Amplitude, float Speed, float Duration)
{
    if (!Shaker)
    {
        return;
    }
    Shaker->Amplitude = Amplitude;
    Shaker->Speed = Speed;
    Shaker->Duration = Duration;
    Shaker->Time = 0.f;
    // The ramps scale with the length, so a stage that changes only the duration keeps the shape
    // of the shake: a Duration of 0.8 gives a RampIn of 0.1 and a RampOut of 0.6.
    Shaker->RampIn = ShakeRampInShare * Duration;
    Shaker->RampOut = ShakeRampOutShare * Duration;
}

/** A CPU controller set to fight at the game instance's level. */
void SetToCPUPlay(AKVRAIController& Controller, const UKVRGameInstance& GameInstance)
{
    Controller.Action = EKVRAIAction::KVRAIA_CPU;
    Controller.AILevel = GameInstance.AILevel;
}
} // namespace

void AKVRGameMode::BeginPlay()
{
    Super::BeginPlay();
    FMatchSetup Setup;
    // Checked before anything is changed, so a stage without its prerequisites keeps the players
    // it already has.
    if (!GatherPrerequisites(Setup))
    {
        return;
    }
    UKVRGameInstance& GameInstance = *Setup.GameInstance;
    // Frees the controller ids in use; otherwise the search for player 1's id would skip those
    // still held by existing local players.
    RemoveAllPlayers(Setup.World);

    // CreatePlayer gives the new controller a pawn of this class, so it has to be set first.
    // SetUpPlayer2 changes it to player 2's class for the same reason.
    DefaultPawnClass = GameInstance.P1Char.Get();
    const int32 Player1Id = ChoosePlayer1ControllerId(GameInstance);
    APlayerController* Player1Controller = UGameplayStatics::CreatePlayer(this, Player1Id, true);
    if (!Player1Controller)
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: no player controller for player 1 (controller id %d)", Player1Id);
        return;
    }
    // Stores an id chosen here so that CreateUnassignedControllers can skip it and the next stage
    // uses the same one. An id that was already stored is left alone.
    if (GameInstance.P1ControllerID < 0)
    {
        GameInstance.P1ControllerID = Player1Id;
    }
    // The set-up helpers that return false have logged their own reason, so there is no second
    // warning here. SpawnCamera logs nothing, which is why its caller does.
    if (!SetUpPlayer1(Setup, Player1Controller))
    {
        return;
    }
    PlaceFighter(*Player1, Setup, 0);
    Player1->BringToFront();
    if (!SpawnTransformed(Setup, *Player1, GameInstance.P1Transformed.Get(), 0))
    {
        return;
    }
    if (!SetUpPlayer2(Setup))
    {
        return;
    }
    PlaceFighter(*Player2, Setup, 1);
    Player2->SendToBack();
    // Player 2 starts on the positive side and must look back at player 1. Both flags are written,
    // the wanted and the current facing, before RefreshFacing is called.
    if (UKVRMovementComponent* Movement = Player2->MovementComponent)
    {
        Movement->bShouldFaceRight = false;
        Movement->bIsFacingRight = false;
    }
    Player2->RefreshFacing();
    if (!SpawnTransformed(Setup, *Player2, GameInstance.P2Transformed.Get(), 1))
    {
        return;
    }
    // Needs both fighters and both transformed forms, since GetAllFighters reaches the forms
    // through each fighter's Transformed pointer.
    LinkFighters();
    CreateUnassignedControllers(GameInstance);
    SetMovementLimits(Setup.Bounds->MaxDistance);
    if (!SpawnCamera(Setup.World))
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: the match camera (KVRCamera) could not be spawned");
        return;
    }
    // Runs after the forms are spawned and linked, so that the stored setting can reach them too.
    ShowHitboxes(GameInstance.bHitboxesVisible);
    const AKVRWorldSettings* WorldSettings = Cast<AKVRWorldSettings>(Setup.World->GetWorldSettings());
    // A stop at this point leaves a spawned camera that ConfigureCamera has not touched, and
    // Initialized is not raised.
    if (!WorldSettings)
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: the stage's world settings are not KVRWorldSettings");
        return;
    }
    ConfigureCamera(WorldSettings->CameraSettings, *Setup.Bounds);
    // Player 1's controller shows the match even in CPU against CPU, where it was created but its
    // pawn was replaced by a CPU fighter.
    Player1Controller->SetViewTarget(Camera.Get(), FViewTargetTransitionParams());
    if (GameInstance.bTrainingMode)
    {
        Player1->TrainingRefill();
        Player2->TrainingRefill();
    }
    Initialized();
}

bool AKVRGameMode::GatherPrerequisites(FMatchSetup& Setup) const
{
    Setup.World = GetWorld();
    if (!Setup.World)
    {
        UE_LOG(LogKVRMatchSetup, Warning, "Match set-up stopped: the game mode is in no world");
        return false;
    }
    Setup.GameInstance = Cast<UKVRGameInstance>(Setup.World->GetGameInstance());
    const UKVRGameInstance* GameInstance = Setup.GameInstance;
    if (!GameInstance)
    {
        UE_LOG(LogKVRMatchSetup, Warning, "Match set-up stopped: the game instance is not a KVRGameInstance");
        return false;
    }
    // The four classes are tested together, in table order, and the first one missing is named in
    // the log. Later steps spawn from them without testing them again.
    const struct
    {
        const UClass* Class;
        const char* Name;
    } Classes[] = {{GameInstance->P1Char.Get(), "P1Char"},
                   {GameInstance->P2Char.Get(), "P2Char"},
                   {GameInstance->P1Transformed.Get(), "P1Transformed"},
                   {GameInstance->P2Transformed.Get(), "P2Transformed"}};
    for (const auto& Chosen : Classes)
    {
        if (!Chosen.Class)
        {
            UE_LOG(LogKVRMatchSetup, Warning, "Match set-up stopped: the game instance's %s is not set",
                   Chosen.Name);
            return false;
        }
    }
    TArray<AActor*> BoundsActors;
    UGameplayStatics::GetAllActorsOfClass(this, AKVRStageBounds::StaticClass(), BoundsActors);
    // If a stage holds several bounds actors, the first one found is used and the others are
    // ignored.
    Setup.Bounds = BoundsActors.Num() > 0 ? Cast<AKVRStageBounds>(BoundsActors[0]) : nullptr;
    if (!Setup.Bounds)
    {
        UE_LOG(LogKVRMatchSetup, Warning, "Match set-up stopped: the stage has no KVRStageBounds actor");
        return false;
    }
    return true;
}

void AKVRGameMode::RemoveAllPlayers(UWorld* World) const
{
    // The controllers are gathered into an array first, so destroying them does not disturb the
    // search. The true passed to RemovePlayer destroys their pawns as well.
    TArray<AActor*> Controllers;
    UGameplayStatics::GetAllActorsOfClass(World, APlayerController::StaticClass(), Controllers);
    for (AActor* Controller : Controllers)
    {
        UGameplayStatics::RemovePlayer(Cast<APlayerController>(Controller), true);
    }
}

int32 AKVRGameMode::ChoosePlayer1ControllerId(const UKVRGameInstance& GameInstance) const
{
    // A stored id is used as it is, without testing whether it is free.
    if (GameInstance.P1ControllerID >= 0)
    {
        return GameInstance.P1ControllerID;
    }
    // A human player 2's stored id stays free for player 2, so that a two-human set-up never clashes
    // halfway; against a CPU (or in training) player 1 simply takes the lowest free id, the keyboard first.
    const bool bKeepPlayer2Id = !IsPlayer2CPU(GameInstance);
    // With player 2's stored id at 0, a two-human match gives player 1 id 1, while a match against
    // the CPU gives id 0. A stored id of -1 equals no candidate and so reserves nothing.
    int32 Id = 0;
    while ((bKeepPlayer2Id && Id == GameInstance.P2ControllerID) ||
           GameInstance.FindLocalPlayerFromControllerId(Id))
    {
        ++Id;
    }
    return Id;
}

bool AKVRGameMode::SetUpPlayer1(const FMatchSetup& Setup, APlayerController* HumanController)
{
    // Outside CPU against CPU the fighter is the pawn CreatePlayer made. The cast also fails for a
    // pawn that is not an AKVRPawn, and the match then stops here.
    if (!Setup.GameInstance->bCPUVersusCPU)
    {
        Player1 = Cast<AKVRPawn>(HumanController->GetPawn());
        if (!Player1.Get())
        {
            UE_LOG(LogKVRMatchSetup, Warning,
                   "Match set-up stopped: player 1's controller got no fighter of %s",
                   *ClassPathOf(DefaultPawnClass.Get()));
            return false;
        }
        return true;
    }
    // The human's pawn goes first, so that it does not stay on the stage beside the CPU fighter.
    // The human controller itself is kept to view the match.
    if (APawn* HumanPawn = HumanController->GetPawn())
    {
        HumanPawn->Destroy();
    }
    Player1 = Cast<AKVRPawn>(Setup.World->SpawnActor(DefaultPawnClass.Get()));
    AKVRPawn* Fighter = Player1.Get();
    if (!Fighter)
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: player 1's fighter of %s could not be spawned",
               *ClassPathOf(DefaultPawnClass.Get()));
        return false;
    }
    // The fighter may already have its own CPU controller from being spawned; another is created
    // only when it has none of this type.
    AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController());
    if (!CPU)
    {
        CPU = Setup.World->SpawnActor<AKVRAIController>();
        if (!CPU)
        {
            UE_LOG(LogKVRMatchSetup, Warning,
                   "Match set-up stopped: no CPU controller for player 1 could be spawned");
            return false;
        }
        CPU->Possess(Fighter);
    }
    SetToCPUPlay(*CPU, *Setup.GameInstance);
    return true;
}

bool AKVRGameMode::SetUpPlayer2(const FMatchSetup& Setup)
{
    UKVRGameInstance& GameInstance = *Setup.GameInstance;
    // Set for both branches: the CPU fighter is spawned from it directly, and a human's pawn is
    // created from it by CreatePlayer.
    DefaultPawnClass = GameInstance.P2Char.Get();
    if (IsPlayer2CPU(GameInstance))
    {
        Player2 = Cast<AKVRPawn>(Setup.World->SpawnActor(DefaultPawnClass.Get()));
        AKVRPawn* Fighter = Player2.Get();
        if (!Fighter)
        {
            UE_LOG(LogKVRMatchSetup, Warning,
                   "Match set-up stopped: player 2's fighter of %s could not be spawned",
                   *ClassPathOf(DefaultPawnClass.Get()));
            return false;
        }
        // In training the dummy keeps the action its class gave it.
        AKVRAIController* CPU = Cast<AKVRAIController>(Fighter->GetController());
        if (CPU && (GameInstance.bVersusCPU || GameInstance.bCPUVersusCPU))
        {
            SetToCPUPlay(*CPU, GameInstance);
        }
        return true;
    }
    // With neither id stored, player 1 has already taken 0 and player 2 gets 1. The value is kept
    // in the game instance for the idle controllers and for later stages.
    if (GameInstance.P2ControllerID < 0)
    {
        GameInstance.P2ControllerID = 1;
    }
    APlayerController* Human = UGameplayStatics::CreatePlayer(this, GameInstance.P2ControllerID, true);
    if (!Human)
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: no player controller for player 2 (controller id %d)",
               GameInstance.P2ControllerID);
        return false;
    }
    Player2 = Cast<AKVRPawn>(Human->GetPawn());
    if (!Player2.Get())
    {
        UE_LOG(LogKVRMatchSetup, Warning, "Match set-up stopped: player 2's controller got no fighter of %s",
               *ClassPathOf(DefaultPawnClass.Get()));
        return false;
    }
    return true;
}

// Shared by PlaceFighter and SpawnTransformed, so a fighter and its other form agree on rotation,
// player index, stage origin and gains. The location is left out because the two forms stand in
// different places.
void AKVRGameMode::GiveStartValues(AKVRPawn& Fighter, const FMatchSetup& Setup, int32 Index) const
{
    Fighter.SetActorRotation(Setup.Bounds->GetActorRotation());
    Fighter.PlayerIndex = Index;
    if (Fighter.MovementComponent)
    {
        Fighter.MovementComponent->StageOrigin = Setup.Bounds->GetActorLocation();
    }
    Fighter.TransformGain = Setup.GameInstance->TransformGain;
    Fighter.SuperGain = Setup.GameInstance->SuperGain;
}

void AKVRGameMode::PlaceFighter(AKVRPawn& Fighter, const FMatchSetup& Setup, int32 Index) const
{
    const AKVRStageBounds& Bounds = *Setup.Bounds;
    const FVector Origin = Bounds.GetActorLocation();
    // Player 1 stands on the negative side of the origin, player 2 on the positive side.
    const float Side = Index == 0 ? -1.f : 1.f;
    // The radius is taken off so that the capsule's outer edge, not its centre, stands at
    // SpawnDistance: with 300 and a radius of 40, player 1's centre is at -260 and player 2's at
    // 260 along the forward axis. The half height raises the centre so that the feet rest at the
    // height of the bounds' origin.
    const FVector Start =
        Origin + Bounds.GetActorForwardVector() * Side * (Bounds.SpawnDistance - ScaledRadius(Fighter)) +
        Bounds.GetActorUpVector() * ScaledHalfHeight(Fighter);
    Fighter.SetActorLocation(Start, false);
    GiveStartValues(Fighter, Setup, Index);
}

bool AKVRGameMode::SpawnTransformed(const FMatchSetup& Setup, AKVRPawn& Fighter, UClass* TransformedClass,
                                    int32 Index) const
{
    AKVRPawn_Transformed* Twin = Cast<AKVRPawn_Transformed>(Setup.World->SpawnActor(TransformedClass));
    // Stored before the test, so after a failed spawn the pointer is null and GetAllFighters
    // leaves the form out.
    Fighter.Transformed = Twin;
    if (!Twin)
    {
        UE_LOG(LogKVRMatchSetup, Warning,
               "Match set-up stopped: player %d's transformed form of %s could not be spawned", Index + 1,
               *ClassPathOf(TransformedClass));
        return false;
    }
    Twin->Normal = &Fighter;
    // Parked hidden above the ceiling; its collision stays as it is.
    Twin->SetActorHiddenInGame(true);
    // Turning off the actor's tick does not stop its components, so the movement component's tick
    // is turned off separately below.
    Twin->SetActorTickEnabled(false);
    if (Twin->MovementComponent)
    {
        Twin->MovementComponent->SetComponentTickEnabled(false);
    }
    // The offset runs along the world's vertical axis: a CeilingHeight of 1000 parks the form 1500
    // above the bounds' origin. Both forms get the same height and spot, relying on being hidden
    // and not ticking.
    const FVector Parking = Setup.Bounds->GetActorLocation() +
                            FVector(0.f, 0.f, Setup.Bounds->CeilingHeight + ParkingHeightAboveCeiling);
    Twin->SetActorLocation(Parking, false);
    GiveStartValues(*Twin, Setup, Index);
    if (Index == 0)
    {
        Twin->BringToFront();
    }
    else
    {
        Twin->SendToBack();
    }
    return true;
}

void AKVRGameMode::LinkFighters()
{
    // Both pointers are used unchecked, since BeginPlay only gets here after both fighters were
    // set up. Only the two live fighters are linked as opponents; the game mode goes to the
    // transformed forms too.
    AKVRPawn* First = Player1.Get();
    AKVRPawn* Second = Player2.Get();
    First->Opponent = Second;
    Second->Opponent = First;
    for (AKVRPawn* Fighter : GetAllFighters())
    {
        Fighter->GameMode = this;
    }
}

void AKVRGameMode::CreateUnassignedControllers(const UKVRGameInstance& GameInstance)
{
    UnassignedControllers.Empty();
    // Without a pawn class the idle controllers get no fighter. It stays null after this call, so
    // later code that wants a pawn has to set the class again.
    DefaultPawnClass = nullptr;
    const TSubclassOf<APlayerController> HumanControllerClass = PlayerControllerClass;
    PlayerControllerClass = AKVRUnassignedPlayerController::StaticClass();
    const bool bPlayer2Human = !IsPlayer2CPU(GameInstance);
    for (int32 Id = 0; Id < MaxControllerIds; ++Id)
    {
        // Skips the ids humans play with. With player 1 on 0 against a CPU, ids 1 to 7 are tried;
        // with humans on 0 and 1, ids 2 to 7. In CPU against CPU nothing is skipped.
        if ((Id == GameInstance.P1ControllerID && !GameInstance.bCPUVersusCPU) ||
            (Id == GameInstance.P2ControllerID && bPlayer2Human))
        {
            continue;
        }
        UnassignedControllers.Add(UGameplayStatics::CreatePlayer(this, Id, true));
    }
    // Restores the class for human players; without this, any player created later would get an
    // idle controller.
    PlayerControllerClass = HumanControllerClass;
}

void AKVRGameMode::SetMovementLimits(float MaxDistance) const
{
    for (AKVRPawn* Fighter : GetAllFighters())
    {
        if (Fighter->MovementComponent)
        {
            Fighter->MovementComponent->MaxFighterDistance = MaxDistance;
        }
    }
}

bool AKVRGameMode::SpawnCamera(UWorld* World)
{
    Camera = World->SpawnActor<AKVRCamera>();
    AKVRCamera* MatchCamera = Camera.Get();
    if (!MatchCamera)
    {
        return false;
    }
    // Must follow SpawnTransformed, so that a form swapped in later already knows the camera.
    for (AKVRPawn* Fighter : GetAllFighters())
    {
        Fighter->Camera = MatchCamera;
    }
    return true;
}

void AKVRGameMode::ConfigureCamera(const FKVRCameraWorldSettings& Settings,
                                   const AKVRStageBounds& Bounds) const
{
    AKVRCamera& MatchCamera = *Camera.Get();
    UCameraComponent* View = MatchCamera.GetCameraComponent();
    // The camera frames by the tangent of half its field of view; outside (0, 180) that has no meaning.
    const bool bUsableFieldOfView = AKVRCamera::IsUsableFieldOfView(Settings.FoV);
    // The field of view is set before GetHalfFieldTangent is read further down, because the start
    // position depends on it.
    if (View)
    {
        View->SetFieldOfView(bUsableFieldOfView ? Settings.FoV : FallbackFieldOfView);
    }
    MatchCamera.MinDistance = Settings.MinDistance;
    MatchCamera.MinHeight = Settings.MinHeight;
    MatchCamera.HScrollPadding = Settings.HScrollPadding;
    MatchCamera.VScrollPadding = Settings.VScrollPadding;
    MatchCamera.Speed = Settings.Speed;
    MatchCamera.ZoomPitchBias = Settings.ZoomPitchBias;
    MatchCamera.ZoomLiftBias = Settings.ZoomLiftBias;
    // Not at least 0 (NaN included) gives 0.
    MatchCamera.ShakeOrbitOffset =
        Settings.ShakeOrbitOffset >= 0.f ? FMath::Min(Settings.ShakeOrbitOffset, 1.f) : 0.f;
    MatchCamera.Player1 = Player1.Get();
    MatchCamera.Player2 = Player2.Get();
    MatchCamera.CeilingHeight = Bounds.CeilingHeight;
    // The limits mirror each other around 0: a half extent of 800 gives -800 and 800.
    MatchCamera.LeftLimit = -Bounds.HorizontalBoundsHalfExtent;
    MatchCamera.RightLimit = Bounds.HorizontalBoundsHalfExtent;
    ConfigureShaker(MatchCamera.GetHitShaker(), Settings.MaxHitShake, Settings.HitShakeSpeed,
                    Settings.HitShakeTime);
    ConfigureShaker(MatchCamera.GetBounceShaker(), Settings.MaxBounceShake, Settings.BounceShakeSpeed,
                    Settings.BounceShakeTime);
    const float HalfFieldTangent = MatchCamera.GetHalfFieldTangent();
    const float InverseAspect = MatchCamera.GetInverseAspectRatio();
    // The start lies on the far side of the stage plane; the first ticks carry the camera round to its goal.
    const FVector Start(0.f, -MatchCamera.MinDistance,
                        InverseAspect * HalfFieldTangent * MatchCamera.MinDistance + MatchCamera.MinHeight);
    MatchCamera.TargetLocation = Start;
    MatchCamera.CurrentLocation = Start;
    MatchCamera.CurrentRotation = FRotator::ZeroRotator;
    // Set last, once the limits, the fighters and the start position are in place.
    MatchCamera.bActive = true;
}

TArray<AKVRPawn*> AKVRGameMode::GetAllFighters() const
{
    // The order is player 1, its transformed form, player 2, its transformed form. Null fighters
    // and missing forms are left out, so callers may use the entries without a null check.
    TArray<AKVRPawn*> Fighters;
    for (AKVRPawn* Fighter : {Player1.Get(), Player2.Get()})
    {
        if (!Fighter)
        {
            continue;
        }
        Fighters.Add(Fighter);
        if (Fighter->Transformed)
        {
            Fighters.Add(Fighter->Transformed);
        }
    }
    return Fighters;
}
