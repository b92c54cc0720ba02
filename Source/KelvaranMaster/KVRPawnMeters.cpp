// AKVRPawn: the super meter, transform readiness, the training refill and the transformation hooks.
#include "Engine/World/World.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

#include <limits>

int32 AKVRPawn::GetSuperLevel() const
{
    return SuperPts / SuperPointsPerBar;
}

int32 AKVRPawn::GetCurrentSuperPoints() const
{
    // A full meter shows a full last bar rather than an empty sixth one.
    return SuperPts == MaxSuperPoints ? SuperPointsPerBar : SuperPts % SuperPointsPerBar;
}

void AKVRPawn::AddSuperPts(int32 Points)
{
    AddSuperPointsFloored(static_cast<float>(Points) * SuperGain);
}

void AKVRPawn::AddSuperPointsFloored(float Points)
{
    // The sum is formed wide so that no gain can wrap the meter around.
    const int64 Sum = static_cast<int64>(SuperPts) + FMath::FloorToInt(Points);
    const int64 Lowest = std::numeric_limits<int32>::min();
    SuperPts = static_cast<int32>(FMath::Clamp<int64>(Sum, Lowest, MaxSuperPoints));
}

void AKVRPawn::AddTransformPointsFloored(float Points)
{
    const int64 Sum = static_cast<int64>(Transform) + FMath::FloorToInt(Points);
    const int64 Lowest = std::numeric_limits<int32>::min();
    Transform = static_cast<int32>(FMath::Clamp<int64>(Sum, Lowest, MaxTransformPoints));
}

void AKVRPawn::RemoveTransformPointsFloored(float Points)
{
    const int64 Rest = static_cast<int64>(Transform) - FMath::FloorToInt(Points);
    Transform = static_cast<int32>(FMath::Clamp<int64>(Rest, 0, std::numeric_limits<int32>::max()));
}

bool AKVRPawn::IsTransformCoolingDown() const
{
    const UWorld* World = GetWorld();
    const float Now = World ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
    return Now - LastDetransformTime <= TransformCooldownSeconds;
}

bool AKVRPawn::IsTransformReady() const
{
    return !IsTransformCoolingDown() && TransformLockout <= 0.f && Transform >= TransformReadyPoints;
}

void AKVRPawn::TrainingRefill()
{
    Health = MaxHealth;
    Regen = MaxHealth;
    if (GameInstance)
    {
        Rings = GameInstance->TrainingRingsRegen;
    }
    SuperPts = MaxSuperPoints;
    Transform = MaxTransformPoints;
    TransformLockout = 0.f;
    OnTrainingRefill();
}

bool AKVRPawn::HasCustomDefeat() const
{
    return false;
}

void AKVRPawn::Kill() {}
