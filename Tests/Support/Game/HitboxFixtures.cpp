// Shared fixtures of the hitbox tests: registration of the test hitboxes and the short AddHitbox.
#include "Support/Game/HitboxFixtures.h"

// Registers the two recording hitbox classes and builds test hitboxes through the fighter's own
// AddHitbox, passing the varied values from Params and fixed ones for the rest.
IMPLEMENT_CLASS(UKVRTestHitbox, "/Script/GameTests") {}
IMPLEMENT_CLASS(UKVRTestHitbox_Grab, "/Script/GameTests") {}

UKVRHitbox* AddTestHitbox(AKVRPawn& Fighter, const FTestHitboxParams& Params)
{
    // A null Type falls back to UKVRTestHitbox even when bGrab is set, so a test that wants the
    // throw class must name UKVRTestHitbox_Grab in Type itself.
    return Fighter.AddHitbox(nullptr, Params.Type ? Params.Type : UKVRTestHitbox::StaticClass(),
                             FVector::ZeroVector, FRotator::ZeroRotator, Params.HalfHeight, Params.Radius,
                             Params.bGrab, Params.bForceGrab, FName("TorsoSocket"), nullptr, nullptr, false,
                             50000, 0.5f, 0.1f, 0.1f, 0.5f, Params.PushFactor, 0.f, true,
                             Params.bOffTheGround, false, false, false, false, false, false,
                             EKVRHitHeight::KVRHH_High, EKVRInputAttack::KVRIA_Light, Params.Launch, false,
                             false, Params.Direction, Params.LaunchSpeed, false, Params.SocketName);
}
