// One world frame of two fighting-sized pawns (a capsule, a movement component and a dozen boxes each), and
// the heap allocations the frame makes once it has settled.
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/GameFramework/AIController.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PawnMovementComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Launch/Engine.h"
#include "Engine/Timer/TimerManager.h"
#include "Engine/World/World.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

/** A fighter-sized pawn: a Pawn-profile capsule, a movement component that sweeps it, and hitbox-like boxes.
 */
class ABenchFighter : public APawn
{
    // The three parts pass control along each frame: Tick chooses a direction and adds input,
    // Movement turns that input into a swept move of the capsule, and the boxes attached to the
    // capsule travel with it and raise OnBoxOverlap.
    UCLASS_BODY(ABenchFighter, APawn)

    ABenchFighter();

    static constexpr int32 NumBoxes = 12;
    /** Units per second along X, and the frames of one back-and-forth swing. */
    static constexpr float SwingSpeed = 180.f;
    // At 180 units per second and 60 frames per second a fighter covers 3 units a frame, so 90
    // frames carry it up to 270 units one way before it turns.
    static constexpr int32 SwingFrames = 90;

    UCapsuleComponent* Capsule = nullptr;
    UPawnMovementComponent* Movement = nullptr;
    UBoxComponent* Boxes[NumBoxes] = {};
    // Sign of travel along X, 1 or -1. FBenchWorld starts the second fighter at -1 so that the two
    // approach each other.
    float Direction = 1.f;
    int32 FramesThisSwing = 0;
    // Begin-overlap events against other actors only, counted from BeginPlay on.
    int32 Overlaps = 0;
    int32 TimerFires = 0;
    FTimerHandle Timer;

    void BeginPlay() override;
    void Tick(float DeltaSeconds) override;
    void OnBoxOverlap(UPrimitiveComponent* Overlapped, AActor* Other, UPrimitiveComponent* OtherComponent,
                      int32 BodyIndex, bool bFromSweep, const FHitResult& Sweep);
    void OnTimer() { ++TimerFires; }
};

/** Moves its pawn by the pending input each frame with a sweep, as fighters' movement does. */
class UBenchMovementComponent : public UPawnMovementComponent
{
    UCLASS_BODY(UBenchMovementComponent, UPawnMovementComponent)

    UBenchMovementComponent() { PrimaryComponentTick.bCanEverTick = true; }

    void TickComponent(float DeltaTime, ELevelTick TickType,
                       FActorComponentTickFunction* ThisTickFunction) override
    {
        Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
        if (ShouldSkipUpdate(DeltaTime))
        {
            return;
        }
        FHitResult Hit;
        // The input is used as a velocity, so scaling by DeltaTime gives the step: 180 *
        // 0.016666668 is about 3 units. The current rotation is passed back unchanged.
        SafeMoveUpdatedComponent(ConsumeInputVector() * DeltaTime, UpdatedComponent->GetComponentQuat(), true,
                                 Hit);
    }
};

IMPLEMENT_CLASS(ABenchFighter, "/Script/EngineBenchmarks")
{
    // The names follow the parameter order of OnBoxOverlap, so a change to its signature has to be
    // repeated here.
    REFLECT_FUNCTION(OnBoxOverlap, FUNC_None, "Overlapped", "Other", "OtherComponent", "BodyIndex",
                     "bFromSweep", "Sweep");
}

IMPLEMENT_CLASS(UBenchMovementComponent, "/Script/EngineBenchmarks") {}

ABenchFighter::ABenchFighter()
{
    PrimaryActorTick.bCanEverTick = true;
    // FBenchWorld possesses both fighters itself, one with a player controller and one with an AI
    // controller.
    AutoPossessAI = EAutoPossessAI::Disabled;
    Capsule = CreateDefaultSubobject<UCapsuleComponent>("Capsule");
    Capsule->SetCollisionProfileName("Pawn");
    RootComponent = Capsule;
    Movement = CreateDefaultSubobject<UBenchMovementComponent>("Movement");
    for (int32 Index = 0; Index < NumBoxes; ++Index)
    {
        UBoxComponent* Box = CreateDefaultSubobject<UBoxComponent>(FName(FString::Printf("Box%d", Index)));
        Box->SetupAttachment(Capsule);
        // The boxes form a rising diagonal from (10, 0, -30) to (76, 0, 36). With centres 6 units
        // apart and half-extents of 8, neighbours on the same fighter overlap each other too.
        Box->RelativeLocation =
            FVector(10.f + 6.f * static_cast<float>(Index), 0.f, -30.f + 6.f * static_cast<float>(Index));
        Box->SetBoxExtent(FVector(8.f, 8.f, 8.f), false);
        Box->SetCollisionObjectType(ECC_GameTraceChannel1);
        // Ignoring every channel has to come first, as it would otherwise wipe out the one overlap
        // response set next. What remains is box against box: the boxes ignore the capsules.
        Box->SetCollisionResponseToAllChannels(ECR_Ignore);
        Box->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Overlap);
        Box->SetGenerateOverlapEvents(true);
        Boxes[Index] = Box;
    }
}

void ABenchFighter::BeginPlay()
{
    Super::BeginPlay();
    for (UBoxComponent* Box : Boxes)
    {
        Box->OnComponentBeginOverlap.AddDynamic(this, &ABenchFighter::OnBoxOverlap);
    }
    // A looping timer of 0.25 s comes due about every 15 frames, so the measured frames include
    // timer work.
    GetWorldTimerManager().SetTimer(Timer, this, &ABenchFighter::OnTimer, 0.25f, true);
}

void ABenchFighter::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    // The turn happens before the input is added, so the 90th tick already pushes the other way:
    // the first leg lasts 89 ticks and later ones 90.
    if (++FramesThisSwing == SwingFrames)
    {
        FramesThisSwing = 0;
        Direction = -Direction;
    }
    Movement->AddInputVector(FVector(SwingSpeed * Direction, 0.f, 0.f));
}

void ABenchFighter::OnBoxOverlap(UPrimitiveComponent* Overlapped, AActor* Other,
                                 UPrimitiveComponent* OtherComponent, int32 BodyIndex, bool bFromSweep,
                                 const FHitResult& Sweep)
{
    (void)Overlapped;
    (void)OtherComponent;
    (void)BodyIndex;
    (void)bFromSweep;
    (void)Sweep;
    // A fighter's own boxes overlap one another, so events whose other actor is this fighter are
    // left out.
    Overlaps += Other != this ? 1 : 0;
}

namespace
{
constexpr float FrameStepSeconds = 0.016666668f;
/** Frames run before measuring: several swings, so every list and overlap set has reached its size. */
constexpr int32 SettleFrames = ABenchFighter::SwingFrames * 6;

/** A world with a player (controller, HUD, camera manager), two fighters facing each other and a floor. */
class FBenchWorld
{
public:
    FBenchWorld()
    {
        FPlatformTime::SetSimulated(true);
        // The benchmark function may run several times with different iteration counts; resetting
        // the clock gives each run the same starting time.
        FPlatformTime::SetSeconds(FPlatformTime::Origin);
        GameInstance = NewObject<UGameInstance>();
        World = UWorld::CreateWorld(GameInstance);
        World->SetGameMode(AGameModeBase::StaticClass());
        World->BeginPlay();
        APlayerController* Player = UGameplayStatics::CreatePlayer(World, 0);
        const FRotator Facing = FRotator::ZeroRotator;
        const FVector Left(-90.f, 0.f, 50.f);
        const FVector Right(90.f, 0.f, 50.f);
        First = Cast<ABenchFighter>(World->SpawnActor(ABenchFighter::StaticClass(), &Left, &Facing));
        Second = Cast<ABenchFighter>(World->SpawnActor(ABenchFighter::StaticClass(), &Right, &Facing));
        Second->Direction = -1.f;
        // Mirroring along X points the second fighter's boxes at the first. The foremost box faces
        // then start at -6 and 6, a gap of 12 units that closes by 6 a frame while both move
        // freely.
        Second->SetActorScale3D(FVector(-1.f, 1.f, 1.f));
        Player->Possess(First);
        AAIController* Brain = Cast<AAIController>(World->SpawnActor(AAIController::StaticClass()));
        Brain->Possess(Second);
    }

    // The purge comes last so that it can release what was marked before it, and the next run
    // starts without this world's leftovers.
    ~FBenchWorld()
    {
        World->EndWorld();
        GameInstance->MarkPendingKill();
        PurgePendingKillObjects();
    }

    void Frame(bool bRender)
    {
        // The clock moves by the same step as the world and before it, so code reading the time
        // during the tick sees the new frame's time.
        FPlatformTime::AdvanceSeconds(FrameStepSeconds);
        World->Tick(FrameStepSeconds);
        if (bRender)
        {
            UEngine::RenderWorld(World);
        }
    }

    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ABenchFighter* First = nullptr;
    ABenchFighter* Second = nullptr;
};

void RunFrames(benchmark::State& State, bool bRender)
{
    FBenchWorld Bench;
    // 540 frames, or 9 simulated seconds, run outside the timed loop, so first-time growth of
    // buffers reaches neither the timing nor the allocation count.
    for (int32 Frame = 0; Frame < SettleFrames; ++Frame)
    {
        Bench.Frame(bRender);
    }
    const int64 Before = GetHeapAllocationCount();
    for (auto _ : State)
    {
        Bench.Frame(bRender);
    }
    const int64 Allocations = GetHeapAllocationCount() - Before;
    // kAvgIterations divides by the iteration count, so 5 allocations over 1000 frames show as
    // 0.005. The check below uses the raw total, so even one allocation fails the run.
    State.counters["HeapAllocationsPerFrame"] =
        benchmark::Counter(static_cast<double>(Allocations), benchmark::Counter::kAvgIterations);
    // This total includes the settling frames. A value of zero would mean that the boxes never met
    // and the frame did no overlap work between fighters.
    State.counters["Overlaps"] = static_cast<double>(Bench.First->Overlaps + Bench.Second->Overlaps);
    if (Allocations > 0)
    {
        State.SkipWithError("the steady-state frame allocates on the heap");
    }
}

void WorldFrame(benchmark::State& State)
{
    RunFrames(State, false);
}
BENCHMARK(WorldFrame);

void WorldFrameAndRender(benchmark::State& State)
{
    RunFrames(State, true);
}
BENCHMARK(WorldFrameAndRender);
} // namespace
