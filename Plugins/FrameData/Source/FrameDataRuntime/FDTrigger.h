// Frame-data triggers: attack data that starts on a frame and lasts a number of frames.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UParticleSystem;
class USoundBase;

/** A piece of attack data that starts on the frame listing it. */
class UFDTrigger : public UObject
{
    UCLASS_BODY(UFDTrigger, UObject)

    ~UFDTrigger() override;

    /** How many frames the trigger lasts. */
    int32 Duration = 0;
};

/** A capsule hitbox, described as the fighter's hitbox notify describes one. */
class UFDTrigger_Hitbox : public UFDTrigger
{
    UCLASS_BODY(UFDTrigger_Hitbox, UFDTrigger)

    ~UFDTrigger_Hitbox() override;

    float Radius = 20.f;
    float HalfHeight = 20.f;
    bool bGrabMode = false;
    FVector Location = FVector(0.f, 0.f, 0.f);
    FRotator Rotation = FRotator(0.f, 0.f, 0.f);
    FName SocketName;
    UParticleSystem* HitParticle = nullptr;
    USoundBase* HitSound = nullptr;
    int32 Damage = 50000;
    /** Seconds. */
    float HitStun = 0.5f;
    /** Seconds. */
    float SelfHitLag = 0.1f;
    /** Seconds. */
    float OpponentHitLag = 0.1f;
    /** Seconds. */
    float BlockStun = 0.1f;
    float PushFactor = 1.f;
    /** Seconds. */
    float Freeze = 0.f;
    bool bOffTheGround = false;
    bool bOverhead = false;
    bool bAutoPerformChildMove = false;
    FVector2D LaunchSpeed = FVector2D(2.f, 2.f);
    bool bForceTryPostLaunchJump = false;
};

/** A particle effect. */
class UFDTrigger_Particle : public UFDTrigger
{
    UCLASS_BODY(UFDTrigger_Particle, UFDTrigger)

    ~UFDTrigger_Particle() override;

    UParticleSystem* HitParticle = nullptr;
};

/** A sound. */
class UFDTrigger_Sound : public UFDTrigger
{
    UCLASS_BODY(UFDTrigger_Sound, UFDTrigger)

    ~UFDTrigger_Sound() override;

    USoundBase* SoundAsset = nullptr;
};
