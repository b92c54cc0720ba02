// Shared fixtures of the hitbox tests: hitboxes whose registration tests control, and a short way to make
// one.
#pragma once

#include "KelvaranMaster/Combat/KVRHitbox.h"
#include "KelvaranMaster/Combat/KVRHitbox_Grab.h"
#include "KelvaranMaster/KVRPawn.h"

/** What the test hitboxes saw of their registrations. */
struct FTestHitRecord
{
    int32 TryHitCount = 0;
    FKVROverlapInfo LastInfo;
    /** The registration succeeds (sets bHitRegistered); bLand is its outcome. */
    bool bRegister = true;
    bool bLand = true;

    void Record(UKVRHitbox& Hitbox, const FKVROverlapInfo& Info)
    {
        ++TryHitCount;
        LastInfo = Info;
        if (bRegister)
        {
            Hitbox.bHitRegistered = true;
            Hitbox.bHitLanded = bLand;
        }
    }
};

/** A hitbox whose registration records the contact and reports it registered. */
class UKVRTestHitbox : public UKVRHitbox
{
    UCLASS_BODY(UKVRTestHitbox, UKVRHitbox)

    FTestHitRecord Hits;
    void TryHit(FKVROverlapInfo& OverlapInfo) override { Hits.Record(*this, OverlapInfo); }
};

/** A throw hitbox whose registration records the contact. */
class UKVRTestHitbox_Grab : public UKVRHitbox_Grab
{
    UCLASS_BODY(UKVRTestHitbox_Grab, UKVRHitbox_Grab)

    FTestHitRecord Hits;
    void TryHit(FKVROverlapInfo& OverlapInfo) override { Hits.Record(*this, OverlapInfo); }
};

/** The parameters of AddHitbox a test varies; the rest take the hitbox notify's defaults. */
struct FTestHitboxParams
{
    UClass* Type = nullptr;
    float Radius = 20.f;
    float HalfHeight = 20.f;
    bool bGrab = false;
    bool bForceGrab = false;
    EKVRLaunchType Launch = EKVRLaunchType::KVRLT_None;
    FVector2D LaunchSpeed = FVector2D(2.f, 2.f);
    EKVRDirectionMode Direction = EKVRDirectionMode::KVRDM_Directional;
    float PushFactor = 1.f;
    bool bOffTheGround = false;
    FName SocketName;
};

/** AddHitbox on Fighter's own mesh with Params. */
UKVRHitbox* AddTestHitbox(AKVRPawn& Fighter, const FTestHitboxParams& Params);
