// AKVRStageBounds: registration, the four blocking boxes and their shape.
#include "KelvaranMaster/Match/KVRStageBounds.h"

#include "Engine/Components/BoxComponent.h"

namespace
{
/** A blocking box of the bounds: static, blocking everything but the second project channel. */
UBoxComponent* MakeBound(const FObjectInitializer& Initializer, FName Name, USceneComponent* Root)
{
    UBoxComponent* Box = Initializer.CreateDefaultSubobject<UBoxComponent>(Name);
    Box->SetupAttachment(Root);
    Box->SetCollisionObjectType(ECC_WorldStatic);
    // The blanket response must come first: set after the channel's exception, it would overwrite
    // the ignore with a block.
    Box->SetCollisionResponseToAllChannels(ECR_Block);
    Box->SetCollisionResponseToChannel(ECC_GameTraceChannel2, ECR_Ignore);
    return Box;
}
} // namespace

IMPLEMENT_CLASS(AKVRStageBounds, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(HorizontalBoundsHalfExtent);
    REFLECT_PROPERTY(CeilingHeight);
    REFLECT_PROPERTY(VolumeThickness);
    REFLECT_PROPERTY(MaxDistance);
    REFLECT_PROPERTY(SpawnDistance);
}

AKVRStageBounds::AKVRStageBounds()
{
    PrimaryActorTick.bCanEverTick = false;
    const FObjectInitializer& Initializer = FObjectInitializer::Get();
    Root = Initializer.CreateDefaultSubobject<USceneComponent>("Root");
    RootComponent = Root;
    LeftBound = MakeBound(Initializer, "LeftBound", Root);
    RightBound = MakeBound(Initializer, "RightBound", Root);
    FloorBound = MakeBound(Initializer, "FloorBound", Root);
    CeilingBound = MakeBound(Initializer, "CeilingBound", Root);
    // Gives the boxes a valid shape from the default field values; a placed stage's own values
    // arrive after construction, which is why the shape is applied again later.
    ApplyBounds();
}

void AKVRStageBounds::OnConstruction(const FTransform& Transform)
{
    (void)Transform;
    ApplyBounds();
}

void AKVRStageBounds::BeginPlay()
{
    Super::BeginPlay();
    ApplyBounds();
}

void AKVRStageBounds::ApplyBounds()
{
    const float H = HorizontalBoundsHalfExtent;
    const float C = CeilingHeight;
    const float T = VolumeThickness;
    // Box extents are half sizes, so each wall is 2T thick and its inner face lies exactly on the
    // field's edge. With H, C and T all 2000, the left wall covers X from -6000 to -2000 and Z
    // from 0 to 2000.
    LeftBound->SetBoxExtent(FVector(T, T, C / 2.f), true);
    LeftBound->SetRelativeLocation(FVector(-(H + T), 0.f, C / 2.f));
    RightBound->SetBoxExtent(FVector(T, T, C / 2.f), true);
    RightBound->SetRelativeLocation(FVector(H + T, 0.f, C / 2.f));
    // The half length 2T + H reaches the walls' outer faces, 6000 at the defaults, so no gap opens
    // at the corners. Shifting by T puts the floor's top at 0 and the ceiling's underside at C.
    FloorBound->SetBoxExtent(FVector(2.f * T + H, T, T), true);
    FloorBound->SetRelativeLocation(FVector(0.f, 0.f, -T));
    CeilingBound->SetBoxExtent(FVector(2.f * T + H, T, T), true);
    CeilingBound->SetRelativeLocation(FVector(0.f, 0.f, C + T));
}
