// UKVRHitbox: the launch of a projectile's box, which follows the projectile's flight or its fighter's.
#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRProjectile.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"

namespace
{
/** Speed values of the projectile are a hundred times the movement units a launch is given in. */
constexpr float ProjectileToLaunchSpeed = 0.01f;
} // namespace

void UKVRHitbox::RefreshProjectileLaunch()
{
    const AKVRProjectile* Projectile = bProjectileOwned ? Cast<AKVRProjectile>(GetOwner()) : nullptr;
    // A child shot belongs to its parent projectile, not to the fighter, and keeps its own launch.
    if (!Projectile || !OwnerPawn || Projectile->GetOwner() != OwnerPawn)
    {
        return;
    }
    const UKVRHitbox* Head = Projectile->Hitbox;
    const FVector2D HeadLaunch = Head ? Head->LaunchSpeed : LaunchSpeed;
    const FVector2D& Flight = Projectile->Speed;
    if (Projectile->bPawnVelocityLaunch)
    {
        if (const UKVRMovementComponent* Movement = OwnerPawn->MovementComponent)
        {
            LaunchSpeed.X = Movement->bIsFacingRight ? Movement->XSpeed : -Movement->XSpeed;
            LaunchSpeed.Y = Movement->YSpeed;
        }
        return;
    }
    if (!Projectile->bPrjXLaunch && !Projectile->bPrjYLaunch)
    {
        return;
    }
    const float X = Flight.X * ProjectileToLaunchSpeed * Projectile->PrjXLaunchMultiplier;
    const float Y = Flight.Y * ProjectileToLaunchSpeed * Projectile->PrjYLaunchMultiplier;
    LaunchSpeed.X = Projectile->bPrjXLaunch ? X : HeadLaunch.X;
    LaunchSpeed.Y = Projectile->bPrjYLaunch ? Y : HeadLaunch.Y;
    if (Projectile->bPrjXLaunch)
    {
        // Signed from the push factor the box was given, so a stop or a reverse is not compounded tick by
        // tick.
        PushFactor = Projectile->BasePushFactor * FMath::Sign(Flight.X);
    }
}
