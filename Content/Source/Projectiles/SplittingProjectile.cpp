// ASplittingProjectile: registration and the release of the second shot.
#include "Projectiles/SplittingProjectile.h"

namespace
{
// Makes the split settings editable and, when the shot's lifetime runs out, spawns a single child
// projectile after the base class has done its own time-out handling.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
} // namespace

IMPLEMENT_CLASS(ASplittingProjectile, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(SplitClass, Edit);
    REFLECT_PROPERTY(SplitSpeed, Edit);
    REFLECT_PROPERTY(SplitLifetime, Edit, NonNegative);
    REFLECT_PROPERTY(SplitDamage, Edit, NonNegative);
}

ASplittingProjectile::ASplittingProjectile(const FObjectInitializer& ObjectInitializer)
    : Super(ObjectInitializer)
{
}

void ASplittingProjectile::OnTimeOut_Implementation()
{
    Super::OnTimeOut_Implementation();
    // Arguments go by position, so they must keep to SpawnChild's parameter order. Class,
    // lifetime, speed and damage come from the Split properties, and the hit and death effects are
    // this shot's own; the rest is fixed here.
    SpawnChild(SplitClass, 1, 0.1f, SplitLifetime, SplitSpeed, FVector::ZeroVector, FRotator::ZeroRotator,
               false, false, NAME_None, HitParticle, HitSound, DeathParticle, DeathSound, SplitDamage, 0.4f,
               0.08f, 0.08f, 0.4f, 1.f, 0.f, true, false, false, false, false, false, false, false,
               EKVRHitHeight::KVRHH_Mid, EKVRInputAttack::KVRIA_Special, EKVRLaunchType::KVRLT_None, false,
               false, EKVRDirectionMode::KVRDM_TwoSided, FVector2D(2.f, 2.f), false);
}
