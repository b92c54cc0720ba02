// Registration and bodies of the animation test types, and the world fixture.
#include "AnimationTestTypes.h"

#include "Core/HAL/PlatformTime.h"
#include "Engine/GameFramework/GameModeBase.h"

// The script path given here is the one that content uses: the JSON tests create this class as
// "/Script/AnimationTests.TestPointNotify", without the U prefix.
IMPLEMENT_CLASS(UTestPointNotify, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(UTestStateNotify, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(UTestMontageListener, "/Script/AnimationTests") {}
IMPLEMENT_CLASS(AAnimTestActor, "/Script/AnimationTests")
{
    REFLECT_PROPERTY(Mesh, CPF_Edit | CPF_InstancedReference);
}

int32 FrameCovering(float Time)
{
    return FMath::FloorToInt(Time / TestStep) + 1;
}

// Differs from FrameCovering only on exact step boundaries: a time of two whole steps is reached
// by frame 2 but swept by frame 3.
int32 FrameReaching(float Time)
{
    return FMath::CeilToInt(Time / TestStep);
}

// The log is one static shared by all tests in the process, so SetUp has to clear it. Being local
// to the function, it is created on first use.
std::vector<std::string>& AnimLog()
{
    static std::vector<std::string> Log;
    return Log;
}

int32& AnimLogFrame()
{
    static int32 Frame = 0;
    return Frame;
}

// The leading frame number and colon are a format that LogFrom parses, so keep them first.
void LogAnimEvent(const std::string& Event, const std::string& Name)
{
    AnimLog().push_back(std::to_string(AnimLogFrame()) + ":" + Event + ":" + Name);
}

void UTestPointNotify::Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    // The base body runs before the log line and the hook runs after it. Events raised by the base
    // therefore log earlier, and whatever the hook triggers logs later. The other notify overrides
    // keep the same order.
    Super::Notify(MeshComp, Animation);
    LastAnimation = Animation;
    LogAnimEvent("Notify", *GetName());
    if (OnNotify)
    {
        OnNotify(MeshComp);
    }
}

void UTestStateNotify::NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                   float TotalDuration)
{
    Super::NotifyBegin(MeshComp, Animation, TotalDuration);
    LastAnimation = Animation;
    LastTotalDuration = TotalDuration;
    LogAnimEvent("Begin", *GetName());
    if (OnBegin)
    {
        OnBegin(MeshComp);
    }
}

void UTestStateNotify::NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
                                  float FrameDeltaTime)
{
    Super::NotifyTick(MeshComp, Animation, FrameDeltaTime);
    // Recorded even when bLogTicks is off, so a test can check the deltas without filling the log
    // with tick lines.
    TickDeltas.push_back(FrameDeltaTime);
    if (bLogTicks)
    {
        LogAnimEvent("Tick", *GetName());
    }
}

void UTestStateNotify::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation)
{
    Super::NotifyEnd(MeshComp, Animation);
    LogAnimEvent("End", *GetName());
    if (OnEnd)
    {
        OnEnd(MeshComp);
    }
}

void UTestMontageListener::OnBlendingOut(UAnimMontage* Montage, bool bInterrupted)
{
    // The suffix adds a fourth part, as in "3:BlendOut:Walk:Natural". LogFrom still works because
    // it reads only up to the first colon.
    LogAnimEvent("BlendOut", std::string(*Montage->GetName()) + (bInterrupted ? ":Interrupted" : ":Natural"));
    if (OnBlendingOutHook)
    {
        OnBlendingOutHook(Montage, bInterrupted);
    }
}

void UTestMontageListener::OnEnded(UAnimMontage* Montage, bool bInterrupted)
{
    LogAnimEvent("Ended", std::string(*Montage->GetName()) + (bInterrupted ? ":Interrupted" : ":Natural"));
}

void UTestMontageListener::Listen(UAnimInstance* Instance)
{
    Instance->OnMontageBlendingOut.AddDynamic(this, &UTestMontageListener::OnBlendingOut);
    Instance->OnMontageEnded.AddDynamic(this, &UTestMontageListener::OnEnded);
}

AAnimTestActor::AAnimTestActor(const FObjectInitializer& Initializer)
{
    Mesh = Initializer.CreateDefaultSubobject<USkeletalMeshComponent>("Mesh");
    RootComponent = Mesh;
}

// The clock, random seed, log and frame counter are reset before the world exists, so each test
// starts from the same state and nothing in the world sees values from the previous one.
void FAnimationFixture::SetUp()
{
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    FMath::RandInit(7);
    AnimLog().clear();
    AnimLogFrame() = 0;
    GameInstance = NewObject<UGameInstance>();
    World = UWorld::CreateWorld(GameInstance);
    // Set before BeginPlay, so the world already has its game mode when play starts.
    World->SetGameMode(AGameModeBase::StaticClass());
    World->BeginPlay();

    Assets = NewObject<UPackage>(nullptr, UPackage::StaticClass());
    Skeleton = NewObject<USkeleton>(Assets, USkeleton::StaticClass(), "TestSkeleton");
    // Bones are added parent first, which fixes their indices as root 0, spine 1 and arm 2; tests
    // address them by these numbers.
    Skeleton->AddBone("root", NAME_None, FTransform::Identity);
    Skeleton->AddBone("spine", "root", FTransform(FVector(0.f, 0.f, 10.f)));
    Skeleton->AddBone("arm", "spine", FTransform(FVector(10.f, 0.f, 0.f)));
    MeshAsset = NewObject<USkeletalMesh>(Assets, USkeletalMesh::StaticClass(), "TestMesh");
    MeshAsset->Skeleton = Skeleton;
    MeshAsset->AddSocket("hand_socket", "arm", FTransform(FRotator(0.f, 30.f, 0.f), FVector(5.f, 2.f, 1.f)));
}

// The world ends first, while the assets its actors use still exist. The purge comes last, so a
// derived TearDown must mark its own objects before calling this one.
void FAnimationFixture::TearDown()
{
    World->EndWorld();
    GameInstance->MarkPendingKill();
    Assets->MarkPendingKill();
    PurgePendingKillObjects();
}

void FAnimationFixture::Step(int32 Frames)
{
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        // Counted before the tick, so events from the first step carry frame 1 and 0 means before
        // any step. The clock also moves first, so code in the tick that reads it sees this
        // frame's time.
        ++AnimLogFrame();
        FPlatformTime::AdvanceSeconds(TestStep);
        World->Tick(TestStep);
    }
}

UAnimSequence* FAnimationFixture::MakeSequence(const char* Name, float Length, int32 Keys)
{
    UAnimSequence* Sequence = NewObject<UAnimSequence>(Assets, UAnimSequence::StaticClass(), FName(Name));
    Sequence->Skeleton = Skeleton;
    Sequence->SequenceLength = Length;
    Sequence->NumberOfKeys = Keys;
    return Sequence;
}

UTestStateNotify* FAnimationFixture::AddState(UAnimSequenceBase* Asset, const char* Name, float Begin,
                                              float Duration)
{
    // The asset is the outer of the notify object, which ties the notify to the asset it belongs
    // to, as in loaded content.
    UTestStateNotify* State =
        NewObject<UTestStateNotify>(Asset, UTestStateNotify::StaticClass(), FName(Name));
    FAnimNotifyEvent& Event = Asset->Notifies.Emplace_GetRef();
    Event.TriggerTime = Begin;
    Event.Duration = Duration;
    Event.NotifyStateClass = State;
    return State;
}

UTestPointNotify* FAnimationFixture::AddPoint(UAnimSequenceBase* Asset, const char* Name, float Time)
{
    UTestPointNotify* Point =
        NewObject<UTestPointNotify>(Asset, UTestPointNotify::StaticClass(), FName(Name));
    // Duration is left at its default, and only Notify is set, which makes this a point and not a
    // window.
    FAnimNotifyEvent& Event = Asset->Notifies.Emplace_GetRef();
    Event.TriggerTime = Time;
    Event.Notify = Point;
    return Point;
}

UAnimMontage* FAnimationFixture::MakeMontage(UAnimSequence* Sequence, float BlendOutTime, float TriggerTime)
{
    // The fixed arguments are no blend in, normal play rate and a single loop. The default
    // TriggerTime of -1 starts the blend out so that it finishes at the montage's end.
    return UAnimMontage::CreateSlotAnimationAsDynamicMontage(Sequence, "Default", 0.f, BlendOutTime, 1.f, 1,
                                                             TriggerTime);
}

AAnimTestActor* FAnimationFixture::SpawnMeshActor(const FVector& Location)
{
    const FRotator Rotation = FRotator::ZeroRotator;
    AAnimTestActor* Actor =
        Cast<AAnimTestActor>(World->SpawnActor(AAnimTestActor::StaticClass(), &Location, &Rotation));
    Actor->Mesh->SetSkeletalMesh(MeshAsset);
    return Actor;
}

std::vector<std::string> FAnimationFixture::LogFrom(int32 First) const
{
    std::vector<std::string> Result;
    for (const std::string& Line : AnimLog())
    {
        // Compares frames as numbers: "12:Tick:Window" gives 12, which counts as later than 9,
        // while a text comparison would put it earlier. std::stoi throws on a line that does not
        // start with a number, so lines should be added through LogAnimEvent.
        if (std::stoi(Line.substr(0, Line.find(':'))) >= First)
        {
            Result.push_back(Line);
        }
    }
    return Result;
}
