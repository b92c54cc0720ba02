// One animation update of a 30-bone mesh (pose sampling, a socket-attached component, notify dispatch), and
// the heap allocations it makes once it has settled: the steady state must make none.
#include "Animation/AnimNotify.h"
#include "Animation/AnimNotifyState.h"
#include "Animation/AnimSequence.h"
#include "Animation/SkeletalMesh.h"
#include "Animation/SkeletalMeshComponent.h"
#include "Animation/Skeleton.h"
#include "Core/HAL/PlatformTime.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/World/World.h"

#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

/** A point notify with nothing of its own: the base raises its native event. */
class UBenchPointNotify : public UAnimNotify
{
    UCLASS_BODY(UBenchPointNotify, UAnimNotify)

    void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override
    {
        Super::Notify(MeshComp, Animation);
        ++Fired;
    }
    int64 Fired = 0;
};

/** A window notify with nothing of its own: the base raises its native events. */
class UBenchStateNotify : public UAnimNotifyState
{
    UCLASS_BODY(UBenchStateNotify, UAnimNotifyState)

    void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                     float TotalDuration) override
    {
        Super::NotifyBegin(MeshComp, Animation, TotalDuration);
        ++Begins;
    }
    void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                    float FrameDeltaTime) override
    {
        Super::NotifyTick(MeshComp, Animation, FrameDeltaTime);
        ++Ticks;
    }
    void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override
    {
        Super::NotifyEnd(MeshComp, Animation);
        ++Ends;
    }
    int64 Begins = 0;
    int64 Ticks = 0;
    int64 Ends = 0;
};

/** An actor whose root is the benchmarked mesh. */
class AAnimBenchActor : public AActor
{
    UCLASS_BODY(AAnimBenchActor, AActor)

    explicit AAnimBenchActor(const FObjectInitializer& Initializer)
    {
        Mesh = Initializer.CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
        RootComponent = Mesh;
    }
    USkeletalMeshComponent* Mesh = nullptr;
};

IMPLEMENT_CLASS(UBenchPointNotify, "/Script/AnimationBenchmarks") {}
IMPLEMENT_CLASS(UBenchStateNotify, "/Script/AnimationBenchmarks") {}
IMPLEMENT_CLASS(AAnimBenchActor, "/Script/AnimationBenchmarks") {}

namespace
{
/** The fixed step of every simulated frame. */
constexpr float FrameStep = 0.016666668f;
constexpr int32 NumBones = 30;
/** A 1 s loop with 30 keyed frames, so a steady state covers its wrap. */
constexpr float LoopSeconds = 1.f;
constexpr int32 NumKeys = 31;
/** Frames of warm-up: two loops, so every notify has begun, ended and been reached once. */
constexpr int32 WarmUpFrames = 120;

/** A chain of bones, each 5 units above its parent, all keyed in translation and rotation. */
USkeleton* MakeSkeleton(UObject* Outer)
{
    USkeleton* Skeleton = NewObject<USkeleton>(Outer);
    Skeleton->AddBone("bone_0", NAME_None, FTransform::Identity);
    for (int32 Bone = 1; Bone < NumBones; ++Bone)
    {
        Skeleton->AddBone(FName(FString::Printf("bone_%d", Bone)),
                          FName(FString::Printf("bone_%d", Bone - 1)), FTransform(FVector(0.f, 0.f, 5.f)));
    }
    return Skeleton;
}

UAnimSequence* MakeLoop(UObject* Outer, USkeleton* Skeleton)
{
    UAnimSequence* Sequence = NewObject<UAnimSequence>(Outer);
    Sequence->Skeleton = Skeleton;
    Sequence->SequenceLength = LoopSeconds;
    Sequence->NumberOfKeys = NumKeys;
    for (int32 Bone = 0; Bone < NumBones; ++Bone)
    {
        TArray<FVector> Positions;
        TArray<FQuat> Rotations;
        for (int32 Key = 0; Key < NumKeys; ++Key)
        {
            const float Phase = static_cast<float>(Key + Bone) * 0.2f;
            Positions.Add(FVector(FMath::Sin(Phase), 0.f, 5.f));
            Rotations.Add(FRotator(10.f * FMath::Cos(Phase), 20.f * FMath::Sin(Phase), 0.f).Quaternion());
        }
        Sequence->AddTrack(FName(FString::Printf("bone_%d", Bone)), Positions, Rotations, {});
    }
    // Points every 0.1 s and overlapping windows, so most frames dispatch something.
    for (int32 Index = 0; Index < 10; ++Index)
    {
        FAnimNotifyEvent& Point = Sequence->Notifies.Emplace_GetRef();
        Point.TriggerTime = 0.05f + 0.1f * static_cast<float>(Index);
        Point.Notify = NewObject<UBenchPointNotify>(Sequence);
    }
    for (int32 Index = 0; Index < 4; ++Index)
    {
        FAnimNotifyEvent& Window = Sequence->Notifies.Emplace_GetRef();
        Window.TriggerTime = 0.2f * static_cast<float>(Index);
        Window.Duration = 0.35f;
        Window.NotifyStateClass = NewObject<UBenchStateNotify>(Sequence);
    }
    return Sequence;
}

void MeshPoseAndNotifies(benchmark::State& State)
{
    FPlatformTime::SetSimulated(true);
    UGameInstance* GameInstance = NewObject<UGameInstance>();
    UWorld* World = UWorld::CreateWorld(GameInstance);
    World->SetGameMode(AGameModeBase::StaticClass());
    World->BeginPlay();
    UPackage* Assets = NewObject<UPackage>(nullptr, UPackage::StaticClass());
    USkeleton* Skeleton = MakeSkeleton(Assets);
    USkeletalMesh* MeshAsset = NewObject<USkeletalMesh>(Assets);
    MeshAsset->Skeleton = Skeleton;
    MeshAsset->AddSocket("weapon", "bone_20", FTransform(FVector(3.f, 0.f, 0.f)));
    UAnimSequence* Loop = MakeLoop(Assets, Skeleton);

    AAnimBenchActor* Actor = Cast<AAnimBenchActor>(World->SpawnActor(AAnimBenchActor::StaticClass()));
    USkeletalMeshComponent* Mesh = Actor->Mesh;
    Mesh->SetSkeletalMesh(MeshAsset);
    USceneComponent* Weapon = NewObject<USceneComponent>(Actor);
    Weapon->AttachToComponent(Mesh, FAttachmentTransformRules::SnapToTargetIncludingScale, "weapon");
    Weapon->RegisterComponent();
    Mesh->PlayAnimation(Loop, true);

    for (int32 Frame = 0; Frame < WarmUpFrames; ++Frame)
    {
        Mesh->TickComponent(FrameStep, LEVELTICK_All, &Mesh->PrimaryComponentTick);
    }
    // The count must see an allocation made on purpose, or a zero below would prove nothing.
    const int64 BeforeProbe = GetHeapAllocationCount();
    {
        const std::unique_ptr<int64> Probe = std::make_unique<int64>(1);
        benchmark::DoNotOptimize(Probe.get());
    }
    const bool bCounterWorks = GetHeapAllocationCount() > BeforeProbe;
    int64 SteadyAllocations = 0;
    int64 Frames = 0;
    for (auto _ : State)
    {
        const int64 Before = GetHeapAllocationCount();
        Mesh->TickComponent(FrameStep, LEVELTICK_All, &Mesh->PrimaryComponentTick);
        SteadyAllocations += GetHeapAllocationCount() - Before;
        ++Frames;
        benchmark::DoNotOptimize(Weapon->GetComponentLocation());
    }

    State.counters["bones"] = NumBones;
    State.counters["steady_allocations"] = static_cast<double>(SteadyAllocations);
    State.counters["allocations_per_frame"] =
        Frames > 0 ? static_cast<double>(SteadyAllocations) / static_cast<double>(Frames) : 0.0;
    if (!bCounterWorks)
    {
        State.SkipWithError("the allocation count does not see this program's allocations");
    }
    else if (SteadyAllocations > 0)
    {
        State.SkipWithError("the steady-state animation update allocated");
    }

    World->EndWorld();
    GameInstance->MarkPendingKill();
    Assets->MarkPendingKill();
    PurgePendingKillObjects();
}
BENCHMARK(MeshPoseAndNotifies);
} // namespace
