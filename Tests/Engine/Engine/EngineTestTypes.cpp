// Registration and bodies of the shared engine test types, and the world fixture.
#include "EngineTestTypes.h"

#include "CoreUObject/UObject/ObjectIterator.h"
#include "Engine/Kismet/GameplayStatics.h"

// Gives the engine tests their shared actors, components, controller and game mode, and the world
// fixture that runs them. The test objects append "Name:Event" entries to one log shared by the
// whole process and keep counters; flags on them trigger destruction or removal from inside a
// callback. The fixture resets the global state, builds a world and begins play, and Step then
// moves the simulated clock and ticks that world. UnloadContentAssets clears loaded content
// between tests but keeps packages that hold a class.
void UnloadContentAssets()
{
    for (TObjectIterator<UPackage> It; It; ++It)
    {
        UPackage* Package = *It;
        const bool bHoldsClass = Package->GetInnerObjects().ContainsByPredicate(
            [](const UObject* Inner) { return Inner->IsA(UClass::StaticClass()); });
        if ((Package->PackageFlags & PKG_ContentAsset) && !bHoldsClass)
        {
            // Packages are just marked inside the loop; the purge after it does the freeing, so no
            // object disappears while the iterator is walking.
            Package->MarkPendingKill();
        }
    }
    PurgePendingKillObjects();
}

std::vector<std::string>& TestLog()
{
    // Built on first use and kept until the process ends, so entries outlive the objects that
    // wrote them. FWorldFixture::SetUp empties it for each test.
    static std::vector<std::string> Log;
    return Log;
}

namespace
{
void Log(const UObject* Object, const char* Event)
{
    TestLog().push_back(std::string(*Object->GetName()) + ":" + Event);
}
} // namespace

IMPLEMENT_CLASS(UTestLogComponent, "/Script/EngineTests") {}

UTestLogComponent::UTestLogComponent()
{
    PrimaryComponentTick.bCanEverTick = true;
}

void UTestLogComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                      FActorComponentTickFunction* ThisTickFunction)
{
    Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
    LastDelta = DeltaTime;
    ++TickCount;
    Log(this, "Tick");
    // Comes last, after the count and the log entry, so the tick that destroys the owner is still
    // recorded. A component without an owner skips it.
    if (bDestroyOwnerInTick && GetOwner())
    {
        GetOwner()->Destroy();
    }
}

void UTestLogComponent::OnUpdateTransform()
{
    ++TransformUpdates;
}

void UTestLogComponent::BeginPlay()
{
    Super::BeginPlay();
    Log(this, "BeginPlay");
}

void UTestLogComponent::EndPlay(EEndPlayReason::Type Reason)
{
    Super::EndPlay(Reason);
    Log(this, "EndPlay");
}

IMPLEMENT_CLASS(ATestActor, "/Script/EngineTests") {}

ATestActor::ATestActor()
{
    PrimaryActorTick.bCanEverTick = true;
    // Body becomes the root, so components listed by content without a parent attach to it.
    Body = CreateDefaultSubobject<UTestLogComponent>("Body");
    RootComponent = Body;
}

void ATestActor::Tick(float DeltaSeconds)
{
    LastDelta = DeltaSeconds;
    ++TickCount;
    Log(this, "Tick");
    // The weak pointer yields null once its target is gone, so the target is not destroyed again
    // on later ticks.
    if (AActor* Other = DestroyInTick.Get())
    {
        Other->Destroy();
    }
    if (bDestroySelfInTick)
    {
        Destroy();
    }
}

void ATestActor::BeginPlay()
{
    Log(this, "BeginPlay");
}

void ATestActor::EndPlay(EEndPlayReason::Type Reason)
{
    (void)Reason;
    Log(this, "EndPlay");
}

void ATestActor::OnTimer()
{
    ++TimerFires;
    Log(this, "Timer");
}

// Counts the call before destroying the actor and, unlike OnTimer, leaves no log entry.
void ATestActor::OnTimerDestroySelf()
{
    ++TimerFires;
    Destroy();
}

IMPLEMENT_CLASS(ATestPawn, "/Script/EngineTests") {}

ATestPawn::ATestPawn()
{
    // Keeps test pawns free of an AI controller unless a test asks for one, as
    // ATestGameMode::BeginPlay does.
    AutoPossessAI = EAutoPossessAI::Disabled;
}

void ATestPawn::BeginPlay()
{
    bBegunPlay = true;
    Log(this, "BeginPlay");
}

void ATestPawn::PossessedBy(AController* NewController)
{
    Super::PossessedBy(NewController);
    ++PossessedCount;
}

void ATestPawn::UnPossessed()
{
    Super::UnPossessed();
    ++UnPossessedCount;
}

IMPLEMENT_CLASS(ATestPlayerController, "/Script/EngineTests") {}

void ATestPlayerController::SetupInputComponent()
{
    Super::SetupInputComponent();
    // Taken during set-up and kept, so a test can tell whether the local player was already known
    // at that moment; -1 means it was not.
    SetupControllerId = GetLocalPlayer() ? GetLocalPlayer()->GetControllerId() : -1;
    // Sees all presses without consuming them, so bindings added later for a specific key still
    // run. With consumption on, this binding would swallow the keys that the input tests bind
    // themselves.
    InputComponent->BindKey(FInputChord(EKeys::AnyKey), IE_Pressed, this, &ATestPlayerController::OnPressed)
        .bConsumeInput = false;
    InputComponent->BindKey(FInputChord(EKeys::AnyKey), IE_Released, this,
                            &ATestPlayerController::OnReleased);
    InputComponent->BindAxis("HorizontalAxis", this, &ATestPlayerController::OnHorizontal);
}

void ATestPlayerController::PlayerTick(float DeltaTime)
{
    Super::PlayerTick(DeltaTime);
    ++PlayerTicks;
    Log(this, "PlayerTick");
}

void ATestPlayerController::OnPressed(FKey Key)
{
    Pressed.Add(Key);
    if (PressedOut)
    {
        PressedOut->Add(Key);
    }
    // Runs last, after the key has been stored in both lists, since the call removes this
    // controller. A test reads PressedOut afterwards, not the controller.
    if (bRemoveSelfOnPress)
    {
        UGameplayStatics::RemovePlayer(this, true);
    }
}

void ATestPlayerController::OnReleased(FKey Key)
{
    Released.Add(Key);
}

void ATestPlayerController::OnHorizontal(float Value)
{
    Horizontal.Add(Value);
    if (HorizontalOut)
    {
        HorizontalOut->Add(Value);
    }
}

IMPLEMENT_CLASS(ATestGameMode, "/Script/EngineTests") {}

ATestGameMode::ATestGameMode()
{
    // Players created in a test world get this controller class, which is why the input tests can
    // cast the result of CreatePlayer to it.
    PlayerControllerClass = ATestPlayerController::StaticClass();
}

void ATestGameMode::BeginPlay()
{
    Super::BeginPlay();
    if (!bSpawnPawnInBeginPlay)
    {
        return;
    }
    // Deferred, so that the possession rule is set before PostInitializeComponents reads it.
    ATestPawn* Pawn =
        GetWorld()->SpawnActorDeferred<ATestPawn>(ATestPawn::StaticClass(), FTransform::Identity);
    Pawn->AutoPossessAI = EAutoPossessAI::Spawned;
    Pawn->FinishSpawning(FTransform::Identity);
    // Read straight after FinishSpawning and still inside BeginPlay, so the flags show what had
    // happened by the time that call returned. Possession counts just when an AI controller took
    // the pawn exactly once.
    bSpawnedPawnHadBegunPlay = Pawn && Pawn->bBegunPlay;
    bSpawnedPawnWasPossessed =
        Pawn && Cast<AAIController>(Pawn->GetController()) && Pawn->PossessedCount == 1;
}

void FWorldFixture::SetUp()
{
    // Clock, random seed, input devices, axis mappings and log are global, so they are reset
    // before the world exists. Each test then starts from the same time and the same random
    // sequence.
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    FMath::RandInit(7);
    FInputDeviceHub::Get().Reset();
    UInputSettings::Get()->RemoveAllAxisMappings();
    TestLog().clear();
    GameInstance = NewObject<UGameInstance>();
    World = UWorld::CreateWorld(GameInstance);
    // Set before BeginPlay, so the world starts with the test game mode.
    World->SetGameMode(ATestGameMode::StaticClass());
    World->BeginPlay();
}

void FWorldFixture::TearDown()
{
    World->EndWorld();
    GameInstance->MarkPendingKill();
    // The world is ended and the game instance marked first; the purge then frees what was marked.
    // Devices and mappings are cleared again so that nothing leaks into tests without this
    // fixture.
    PurgePendingKillObjects();
    FInputDeviceHub::Get().Reset();
    UInputSettings::Get()->RemoveAllAxisMappings();
}

void FWorldFixture::Step(int32 Frames)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // The clock moves before the tick, so code that reads the platform time during the frame
        // sees the time of that frame.
        FPlatformTime::AdvanceSeconds(TestStep);
        World->Tick(TestStep);
    }
}
