// Reflection of the frame-data triggers.
#include "FrameDataRuntime/FDTrigger.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Effects/Effects.h"

// Registers the trigger fields with the reflection system, which is how editing tools reach them
// by name. The length in frames is registered once, on the abstract base, and the hitbox, particle
// and sound triggers add only their own fields. No values are set here: a new hitbox trigger takes
// its defaults from the member initialisers, such as 50000 damage and 0.5 s of hit stun.
IMPLEMENT_CLASS(UFDTrigger, "/Script/FrameDataRuntime")
{
    REFLECT_PROPERTY(Duration, CPF_Edit | CPF_BlueprintVisible);
    // Abstract because the base carries only a length; a usable trigger comes from a derived
    // class.
    Builder.SetClassFlags(CLASS_Abstract);
}

IMPLEMENT_CLASS(UFDTrigger_Hitbox, "/Script/FrameDataRuntime")
{
    // Editable only: the fighter reads its hitboxes from animation notifies, never from these.
    REFLECT_PROPERTY(Radius, CPF_Edit);
    REFLECT_PROPERTY(HalfHeight, CPF_Edit);
    REFLECT_PROPERTY(bGrabMode, CPF_Edit);
    REFLECT_PROPERTY(Location, CPF_Edit);
    REFLECT_PROPERTY(Rotation, CPF_Edit);
    REFLECT_PROPERTY(SocketName, CPF_Edit);
    REFLECT_PROPERTY(HitParticle, CPF_Edit);
    REFLECT_PROPERTY(HitSound, CPF_Edit);
    REFLECT_PROPERTY(Damage, CPF_Edit);
    REFLECT_PROPERTY(HitStun, CPF_Edit);
    REFLECT_PROPERTY(SelfHitLag, CPF_Edit);
    REFLECT_PROPERTY(OpponentHitLag, CPF_Edit);
    REFLECT_PROPERTY(BlockStun, CPF_Edit);
    REFLECT_PROPERTY(PushFactor, CPF_Edit);
    REFLECT_PROPERTY(Freeze, CPF_Edit);
    REFLECT_PROPERTY(bOffTheGround, CPF_Edit);
    REFLECT_PROPERTY(bOverhead, CPF_Edit);
    REFLECT_PROPERTY(bAutoPerformChildMove, CPF_Edit);
    REFLECT_PROPERTY(LaunchSpeed, CPF_Edit);
    REFLECT_PROPERTY(bForceTryPostLaunchJump, CPF_Edit);
}

IMPLEMENT_CLASS(UFDTrigger_Particle, "/Script/FrameDataRuntime")
{
    // Visible to Blueprint as well, unlike the hitbox field of the same name.
    REFLECT_PROPERTY(HitParticle, CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_CLASS(UFDTrigger_Sound, "/Script/FrameDataRuntime")
{
    REFLECT_PROPERTY(SoundAsset, CPF_Edit | CPF_BlueprintVisible);
}

UFDTrigger::~UFDTrigger() = default;
UFDTrigger_Hitbox::~UFDTrigger_Hitbox() = default;
UFDTrigger_Particle::~UFDTrigger_Particle() = default;
UFDTrigger_Sound::~UFDTrigger_Sound() = default;
