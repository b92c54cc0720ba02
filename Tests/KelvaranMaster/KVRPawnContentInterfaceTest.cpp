// AKVRPawn as content reaches it: every reflected function by name with its parameters, result and kind, in
// registration order; calls by name; event bodies a content class registers, run instead of the native ones
// when the system raises the events; and handlers content binds by name to the hit and block delegates.
#include "Animation/AnimSequence.h"
#include "CoreUObject/Delegates/ScriptDelegates.h"
#include "KelvaranMaster/Animation/KVRAnimNotify.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "MoveNetworkRuntime/MoveNetwork.h"
#include "Support/Game/HitFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// HasKind turns each kind into conditions on the function's flags. The conditions exclude one
// another, so a function matches at most one kind.
enum class EKind
{
    /** Blueprint-callable, not pure. */
    Callable,
    /** Blueprint-callable, pure and const. */
    Pure,
    /** A native event. */
    Event,
    /** Reflected for calls and bindings by name, not Blueprint-callable. */
    Reflected,
    /** As Reflected, and private. */
    Private,
};

// One row of the expected interface. A function added, renamed, moved or given other parameters
// needs the same change in its row, as the comparison covers names, order and signatures.
struct FInterfaceEntry
{
    // This points to a string literal, which lives as long as the program. The event bodies
    // registered by the fixture keep this pointer and rely on that.
    const char* Name;
    /** "(Type Name, ...) -> Result" as registered; no arrow for a function without a result. */
    const char* Signature;
    EKind Kind;
};

// The fighter's interface to content, in registration order.
constexpr FInterfaceEntry FighterInterface[] = {
    {"AddHitbox",
     "(USkeletalMeshComponent* InMesh, TSubclassOf<UKVRHitbox> HitboxType, FVector Offset, FRotator "
     "Rotation, float HalfHeight, float Radius, bool bGrab, bool bForceGrab, FName GrabSock, "
     "UParticleSystem* HitParticle, USoundBase* HitSound, bool bBurst, int32 Damage, float HitStun, float "
     "SelfHitLag, float OpponentHitLag, float BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, "
     "bool bOH, bool bAutoChild, bool bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, "
     "EKVRHitHeight HitHeight, EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, "
     "bool bResetComboExtensions, EKVRDirectionMode Direction, FVector2D LaunchSpd, bool "
     "bForceTryPostLaunchJump, FName SocketName) -> UKVRHitbox*",
     EKind::Callable},
    {"AddHurtbox", "(FName BoneSocket, float CapsuleRadius, float CapsuleHalfHeight) -> UKVRHurtbox*",
     EKind::Callable},
    {"AddProjectile",
     "(USkeletalMeshComponent* InMesh, TSubclassOf<AKVRProjectile> Class, int32 NumberOfHits, float HitTime, "
     "float Lifetime, FVector2D Speed, FVector Offset, FRotator Rotation, bool bGrab, bool bForceGrab, FName "
     "GrabSock, UParticleSystem* HitParticle, USoundBase* HitSound, UParticleSystem* DeathParticle, "
     "USoundBase* DeathSound, int32 Damage, float HitStun, float SelfHitLag, float OpponentHitLag, float "
     "BlockStun, float PushFactor, float Frz, bool FrzTw, bool bOTG, bool bOH, bool bAutoChild, bool "
     "bDontCancel, bool bUnblockable, bool bAntiArmor, bool bAntiProjectile, EKVRHitHeight HitHeight, "
     "EKVRInputAttack Attack, EKVRLaunchType Launch, bool bForceComboExtension, bool bResetComboExtensions, "
     "EKVRDirectionMode Direction, FVector2D LaunchSpd, bool bForceTryPostLaunchJump) -> AKVRProjectile*",
     EKind::Callable},
    {"AddSuperPts", "(int32 Points)", EKind::Callable},
    {"AnimationFramesElapsed", "() -> int32", EKind::Pure},
    {"AnimationFramesRemaining", "() -> int32", EKind::Pure},
    {"CallAnimEndEvent", "(UAnimMontage* Montage, bool Interrupted)", EKind::Private},
    {"Crouch", "() -> bool", EKind::Callable},
    {"Dash", "(EKVRInputDir Direction)", EKind::Callable},
    {"Freeze", "(float Duration, bool bTwitch, bool bInvincible)", EKind::Callable},
    {"GetCurrentSuperPoints", "() -> int32", EKind::Pure},
    {"GetFighterInputs", "() -> UKVRFighterInputs*", EKind::Pure},
    {"GetHitCount", "() -> int32", EKind::Pure},
    {"GetHitStunRemaining", "() -> int32", EKind::Pure},
    {"GetPlayerController", "() -> AKVRPlayerController*", EKind::Pure},
    {"GetStageOrigin", "() -> FVector", EKind::Pure},
    {"GetSuperLevel", "() -> int32", EKind::Pure},
    {"HitboxVisibility", "(bool Visible)", EKind::Callable},
    {"IsAttackActive", "() -> bool", EKind::Pure},
    {"IsFloored", "() -> bool", EKind::Pure},
    {"IsFrozen", "() -> bool", EKind::Pure},
    {"IsInputAllowed", "() -> bool", EKind::Pure},
    {"IsLaunched", "() -> bool", EKind::Pure},
    {"IsPausingMatchTimer", "() -> bool", EKind::Pure},
    {"IsPerformingMove", "() -> bool", EKind::Pure},
    {"IsStunned", "() -> bool", EKind::Pure},
    {"IsTransforming", "() -> bool", EKind::Pure},
    {"IsTransformLockedOut", "() -> bool", EKind::Pure},
    {"IsTransformReady", "() -> bool", EKind::Pure},
    {"Jump", "(bool bForce, bool bSkipMoveCheck) -> bool", EKind::Callable},
    {"Kill", "()", EKind::Callable},
    {"LockoutTime", "() -> float", EKind::Pure},
    {"MoveHorizontal", "(float AxisValue)", EKind::Callable},
    {"MoveVertical", "(float AxisValue)", EKind::Callable},
    {"OnAnimationEnd", "(UAnimationAsset* AnimSequence)", EKind::Event},
    {"OnLanded", "()", EKind::Event},
    {"OnKVRAnimNotify", "(UAnimationAsset* AnimSequence, FName NotifName)", EKind::Event},
    {"OnTrainingRefill", "()", EKind::Event},
    {"OnTurnaround", "()", EKind::Event},
    {"OnWallHit", "(bool bTech)", EKind::Event},
    {"PerformChildMove", "() -> bool", EKind::Reflected},
    {"PlayAnim",
     "(UAnimationAsset* AnimationAsset, bool bLoop, float DesiredDuration, float BlendInTime, float "
     "BlendOutTime, bool bIgnoreMovNotifs, bool bDisableBlending) -> bool",
     EKind::Callable},
    {"PrepareChildMove", "(UMNNode* Parent)", EKind::Callable},
    {"RefillTransform", "()", EKind::Callable},
    {"ResetReadiedMoves", "()", EKind::Callable},
    {"SetActorToFollow", "(AKVRPawn* ActorToFollow)", EKind::Callable},
    {"SetControllerId", "(int32 Id) -> bool", EKind::Reflected},
    {"SetFlightModeEnabled", "(bool bEnabled)", EKind::Callable},
    {"SetPawnState", "(EKVRPawnState NewState, bool bSkipAnims)", EKind::Callable},
    {"SuperJump", "() -> bool", EKind::Callable},
    {"SwapPawns", "()", EKind::Callable},
    {"TrainingRefill", "()", EKind::Callable},
    {"TransformPressed", "()", EKind::Reflected},
    {"TransformReleased", "()", EKind::Reflected},
    {"Uncrouch", "()", EKind::Callable},
    {"UnFly", "()", EKind::Callable},
    {"Unfreeze", "()", EKind::Callable},
    {"WantsPlayerController", "() -> bool", EKind::Pure},
    {"WasKilled", "() -> bool", EKind::Pure},
};

/** The native events content overrides: the table's events. */
std::vector<const char*> FighterEvents()
{
    // The list is derived from the table, so a new event row gets a logging body in the fixture
    // without further changes.
    std::vector<const char*> Events;
    for (const FInterfaceEntry& Entry : FighterInterface)
    {
        if (Entry.Kind == EKind::Event)
        {
            Events.push_back(Entry.Name);
        }
    }
    return Events;
}

// Rebuilds the text form used in the table from the function's own properties, in their stored
// order. Jump gives "(bool bForce, bool bSkipMoveCheck) -> bool", and Kill, with neither
// parameters nor result, gives "()".
std::string SignatureOf(const UFunction& Function)
{
    std::string Parms;
    std::string Result;
    for (const FProperty* Parm : Function.GetOwnProperties())
    {
        // The result is stored among the parameters and told apart by its flag, so it is taken out
        // of the list wherever it stands.
        if (Parm->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            Result = Parm->GetCPPType().ToStdString();
            continue;
        }
        Parms += (Parms.empty() ? "" : ", ") + Parm->GetCPPType().ToStdString() + " " +
                 Parm->GetName().ToStdString();
    }
    return "(" + Parms + ")" + (Result.empty() ? "" : " -> " + Result);
}

// Tests the exact combination of flags for a kind, including those that must be absent, so a
// function registered with a wrong extra flag fails as well.
bool HasKind(const UFunction& Function, EKind Kind)
{
    const bool bCallable = Function.HasAnyFunctionFlags(FUNC_BlueprintCallable);
    const bool bPure = Function.HasAnyFunctionFlags(FUNC_BlueprintPure);
    const bool bConst = Function.HasAnyFunctionFlags(FUNC_Const);
    // All the bits of FUNC_NativeEvent have to be set; HasAnyFunctionFlags would be satisfied by a
    // single one of them.
    const bool bEvent = (Function.FunctionFlags & FUNC_NativeEvent) == FUNC_NativeEvent;
    const bool bPrivate = Function.HasAnyFunctionFlags(FUNC_Private);
    switch (Kind)
    {
    case EKind::Callable:
        return bCallable && !bPure && !bEvent;
    case EKind::Pure:
        // A pure function must also be callable and const; one registered as pure alone does not
        // match.
        return bCallable && bPure && bConst && !bEvent;
    case EKind::Event:
        // For an event the callable, pure and private flags are not looked at.
        return bEvent;
    case EKind::Reflected:
        return !bCallable && !bEvent && !bPrivate;
    case EKind::Private:
        return !bCallable && !bEvent && bPrivate;
    }
    return false;
}

/** The arguments in a parameter block, as "a, b": bools, names and object names (null for none). */
std::string ArgumentsOf(const UFunction& Function, void* Parms)
{
    // Walks the properties in the same order as the signature and reads each value at its offset
    // in the raw block. A result would be printed like an argument, which does not arise because
    // no event in the table has one.
    std::string Out;
    for (const FProperty* Parm : Function.GetOwnProperties())
    {
        const void* Value = Parm->ContainerPtrToValuePtr(Parms);
        // A parameter of a type not handled below shows up as "?" in the log, so an expectation on
        // it fails visibly instead of the argument being dropped.
        std::string Text = "?";
        if (CastField<FBoolProperty>(Parm))
        {
            Text = *static_cast<const bool*>(Value) ? "true" : "false";
        }
        else if (CastField<FNameProperty>(Parm))
        {
            Text = static_cast<const FName*>(Value)->ToString().ToStdString();
        }
        else if (CastField<FObjectPropertyBase>(Parm))
        {
            // The slot holds a pointer to the object, so it is read through one more level, and
            // null is tested before the name is asked for.
            const UObject* Object = *static_cast<UObject* const*>(Value);
            Text = Object ? Object->GetName().ToStdString() : "null";
        }
        Out += (Out.empty() ? "" : ", ") + Text;
    }
    return Out;
}
} // namespace

/**
 * A fighter made the way content makes one: event bodies registered on its class (FContentFighterTest)
 * stand in for the native ones, and at the start of play it binds two of its reflected functions to the
 * hit and block delegates by name.
 */
class AKVRContentFighter : public AKVRPawn
{
    // The event bodies and the handlers belong to this class and not to AKVRPawn, so the fighter's
    // own list of functions stays as the table describes it.
    UCLASS_BODY(AKVRContentFighter, AKVRPawn)

    explicit AKVRContentFighter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

    /** "Event(arguments)" for each event body and handler run, in order. */
    std::vector<std::string> Log;
    /** The landing body leaves the native landing rules out. */
    bool bOwnLanding = false;

    void BeginPlay() override
    {
        Super::BeginPlay();
        // The handlers are found by name, which works only because both are registered with
        // REFLECT_FUNCTION below.
        OnPawnHit.AddUFunction(this, "ReactToHit");
        OnPawnBlock.AddUFunction(this, "ReactToBlock");
    }
    void ReactToHit() { Log.push_back("OnPawnHit()"); }
    void ReactToBlock() { Log.push_back("OnPawnBlock()"); }

    /** The entries of one event or delegate. */
    std::vector<std::string> EntriesOf(const std::string& Name) const
    {
        std::vector<std::string> Out;
        for (const std::string& Entry : Log)
        {
            // A search limited to position 0 is a prefix test. The opening bracket is part of the
            // prefix, so a name that merely begins with the wanted one does not match.
            if (Entry.rfind(Name + "(", 0) == 0)
            {
                Out.push_back(Entry);
            }
        }
        return Out;
    }
};
// FUNC_None makes the handlers reachable by name without making them callable from Blueprints,
// which is all that binding them needs.
IMPLEMENT_CLASS(AKVRContentFighter, "/Script/GameTests")
{
    REFLECT_FUNCTION(ReactToHit, FUNC_None);
    REFLECT_FUNCTION(ReactToBlock, FUNC_None);
}

TEST(FighterInterface, EveryFunctionIsReflectedByNameWithItsParametersResultAndKind)
{
    const UClass* Fighter = AKVRPawn::StaticClass();
    for (const FInterfaceEntry& Entry : FighterInterface)
    {
        SCOPED_TRACE(Entry.Name);
        // The lookup result is asserted, not just expected, because the lines that follow
        // dereference it.
        const UFunction* Function = Fighter->FindFunctionByName(FName(Entry.Name));
        ASSERT_NE(Function, nullptr);
        // A function inherited from a parent class could be found by name too; the owner check
        // makes sure that AKVRPawn registers it itself.
        EXPECT_EQ(Function->GetOwnerClass(), Fighter);
        EXPECT_EQ(SignatureOf(*Function), Entry.Signature);
        EXPECT_TRUE(HasKind(*Function, Entry.Kind));
    }
    // Nothing else is reflected, and the order is the registration order.
    std::vector<std::string> Registered;
    for (const auto& Pair : Fighter->GetOwnFunctions())
    {
        Registered.push_back(Pair.Key.ToString().ToStdString());
    }
    std::vector<std::string> Listed;
    for (const FInterfaceEntry& Entry : FighterInterface)
    {
        Listed.push_back(Entry.Name);
    }
    // Comparing the whole lists finds what the loop over the table cannot: an extra function, or
    // two registered in the other order.
    EXPECT_EQ(Registered, Listed);
    // The content tests loop over this list to install their bodies, so an empty or shortened list
    // would quietly leave events unlogged.
    EXPECT_EQ(FighterEvents().size(), 6u);
}

// Puts a content fighter in the victim's place and logs the events raised on it. The bodies are
// stored on the class, which outlives a test, so set-up and tear-down have to stay paired.
class FContentFighterTest : public FHitTest
{
protected:
    void SetUp() override
    {
        for (const char* Event : FighterEvents())
        {
            // The body applies to each fighter of the class, so it is registered before one is
            // made. Event is captured as a pointer by value and still points to the table's
            // literal when the body runs.
            AKVRContentFighter::StaticClass()->SetEventBody(
                FName(Event),
                [Event](UObject* Self, void* Parms, const TFunction<void()>& CallParent)
                {
                    // The cast holds because the body is registered on this class, so Self is an
                    // AKVRContentFighter.
                    auto* Fighter = static_cast<AKVRContentFighter*>(Self);
                    const UFunction* Function = Self->FindFunctionChecked(FName(Event));
                    // The entry is written before the parent call, so an event raised from inside
                    // the native body is logged after the one that caused it.
                    Fighter->Log.push_back(std::string(Event) + "(" + ArgumentsOf(*Function, Parms) + ")");
                    // The native body runs for every event except a landing while bOwnLanding is
                    // set.
                    if (!(Fighter->bOwnLanding && std::string(Event) == "OnLanded"))
                    {
                        CallParent();
                    }
                });
        }
        FHitTest::SetUp();
        // The base set-up has made its own victim by now. ReplaceVictim returns the general pawn
        // type, and the cast relies on the class passed in.
        Content = static_cast<AKVRContentFighter*>(ReplaceVictim(AKVRContentFighter::StaticClass()));
        Content->MoveNetwork = NewObject<UMoveNetwork>();
        Content->WalkOnly = false;
        // One tick lets the new fighter settle, and the log is emptied afterwards so that the
        // tests see just the events they cause.
        Step(1);
        Content->Log.clear();
    }
    void TearDown() override
    {
        FHitTest::TearDown();
        // The bodies go after the base tear-down, so an event raised while it runs still finds
        // them. Leaving them registered would carry them over into later tests.
        for (const char* Event : FighterEvents())
        {
            AKVRContentFighter::StaticClass()->RemoveEventBody(FName(Event));
        }
    }

    /** Steps until the content fighter stands on the floor again, at most a second. */
    void StepUntilLanded()
    {
        // A fall of 100 units takes about 19 ticks, so the limit of one second is reached only
        // when the fighter does not land.
        for (int32 Frame = 0; Frame < FixedFramesPerSecond && !Content->MovementComponent->bOnGround; ++Frame)
        {
            Step(1);
        }
        // A fatal assertion leaves just this helper; the calling test goes on with its next line.
        ASSERT_TRUE(Content->MovementComponent->bOnGround);
    }

    bool Plays(const char* SlotName) const
    {
        // The current animation is tested for null first, so a fighter that plays nothing does not
        // match an empty slot.
        return Content->CurrentAnimation && Content->CurrentAnimation == Slot(*Content, SlotName);
    }

    // A test that replaces the victim again must assign the new fighter here, because the helpers
    // read this pointer.
    AKVRContentFighter* Content = nullptr;
};

TEST_F(FContentFighterTest, ContentCallsTheFighterByNameAndTheResultComesBack)
{
    TDynamicDelegate<void(int32)> AddPoints;
    AddPoints.BindUFunction(Content, "AddSuperPts");
    TDynamicDelegate<int32()> SuperLevel;
    SuperLevel.BindUFunction(Content, "GetSuperLevel");
    // A misspelt or unregistered name would leave the delegate unbound, so binding is checked
    // before anything is executed.
    ASSERT_TRUE(AddPoints.IsBound());
    ASSERT_TRUE(SuperLevel.IsBound());
    AddPoints.Execute(2500000);
    EXPECT_EQ(Content->SuperPts, 2500000);
    // The result travels back through the call by name: 2500000 points went in through one
    // delegate, and level 2 comes out of the other.
    EXPECT_EQ(SuperLevel.Execute(), 2);

    // An attack's hitbox on the mesh is what makes an attack active.
    TDynamicDelegate<bool()> AttackActive;
    AttackActive.BindUFunction(Attacker, "IsAttackActive");
    ASSERT_TRUE(AttackActive.IsBound());
    EXPECT_FALSE(AttackActive.Execute());
    UKVRHitbox* Hitbox = AddAttackerHitbox();
    ASSERT_NE(Hitbox, nullptr);
    EXPECT_TRUE(AttackActive.Execute());
    // Removing the hitbox is enough to end the attack: the answer follows the hitboxes present and
    // needs no separate reset.
    Hitbox->DestroyComponent();
    EXPECT_FALSE(AttackActive.Execute());
}

TEST_F(FContentFighterTest, ACallByNameReachesTheFormsOwnBody)
{
    // The base fighter's Kill does nothing; the burst form's flies off, no longer landing on the floor.
    TDynamicDelegate<void()> Kill;
    Kill.BindUFunction(Attacker, "Kill");
    ASSERT_TRUE(Kill.IsBound());
    Kill.Execute();
    // bIgnoreFloor is the visible trace of the burst form's Kill, so it has to be still clear
    // after the base version has run.
    EXPECT_FALSE(Attacker->MovementComponent->bIgnoreFloor);
    AKVRPawn* Burst = ReplaceAttacker(AKVRTestBurstFighter::StaticClass());
    // The delegate is bound to one object, so it must be bound again to the new attacker. The name
    // stays the same, and the call has to reach the override.
    Kill.BindUFunction(Burst, "Kill");
    ASSERT_TRUE(Kill.IsBound());
    Kill.Execute();
    EXPECT_TRUE(Burst->MovementComponent->bIgnoreFloor);
}

TEST_F(FContentFighterTest, TheFunctionsHiddenFromBlueprintsStillBindByName)
{
    TDynamicDelegate<bool()> PerformChild;
    PerformChild.BindUFunction(Content, "PerformChildMove");
    TDynamicDelegate<bool(int32)> SetId;
    SetId.BindUFunction(Content, "SetControllerId");
    TDynamicDelegate<void()> Pressed;
    Pressed.BindUFunction(Content, "TransformPressed");
    TDynamicDelegate<void()> Released;
    Released.BindUFunction(Content, "TransformReleased");
    // This delegate has the parameters of CallAnimEndEvent, a montage and whether it was
    // interrupted. Being private in the class does not keep the function from being bound by name.
    TDynamicMulticastDelegate<void(UAnimMontage*, bool)> BlendingOut;
    BlendingOut.AddUFunction(Content, "CallAnimEndEvent");
    ASSERT_TRUE(PerformChild.IsBound());
    ASSERT_TRUE(SetId.IsBound());
    ASSERT_TRUE(Pressed.IsBound());
    ASSERT_TRUE(Released.IsBound());
    ASSERT_TRUE(BlendingOut.IsBound());

    EXPECT_FALSE(PerformChild.Execute()) << "no child move prepared";
    EXPECT_FALSE(SetId.Execute(3)) << "no human controller";
    // An animation that blends out uninterrupted has ended, whoever reports it.
    UAnimSequence* Taunt = MakeTestSequence("Taunt", 10.f);
    // The animation lasts ten seconds and the test runs no tick after this, so it cannot end by
    // itself; the broadcast is the only cause of the event.
    ASSERT_TRUE(Content->PlayAnim(Taunt, false, -1.f, 0.f, 0.f, false, false));
    Content->Log.clear();
    // The montage passed is null, yet the entry names Taunt: the event reports the animation the
    // fighter is playing, not the argument of the delegate.
    BlendingOut.Broadcast(nullptr, false);
    EXPECT_EQ(Content->EntriesOf("OnAnimationEnd"),
              std::vector<std::string>{"OnAnimationEnd(" + Taunt->GetName().ToStdString() + ")"});
}

TEST_F(FContentFighterTest, TheSystemRaisesEachEventThroughTheContentBodyWithItsArguments)
{
    // Training refill: the content body runs after the refill.
    Content->Health = 1;
    Content->TrainingRefill();
    // The whole log is compared, so the refill may raise no event besides this one.
    EXPECT_EQ(Content->Log, std::vector<std::string>{"OnTrainingRefill()"});
    EXPECT_EQ(Content->Health, Content->MaxHealth);

    // A named point of an animation, then the animation's end.
    UAnimSequence* Taunt = MakeTestSequence("Taunt", 0.5f);
    UKVRAnimNotify* Point = NewObject<UKVRAnimNotify>(Taunt);
    Point->NotifyName = FName("Flash");
    FAnimNotifyEvent& Event = Taunt->Notifies.Emplace_GetRef();
    // The point lies at 0.1 s of a 0.5 s animation that does not loop. The full second stepped
    // below passes the point and the end, and each must be reported exactly once.
    Event.TriggerTime = 0.1f;
    Event.Notify = Point;
    Content->Log.clear();
    ASSERT_TRUE(Content->PlayAnim(Taunt, false, -1.f, 0.f, 0.f, false, false));
    Step(FixedFramesPerSecond);
    const std::string TauntName = Taunt->GetName().ToStdString();
    EXPECT_EQ(Content->EntriesOf("OnKVRAnimNotify"),
              std::vector<std::string>{"OnKVRAnimNotify(" + TauntName + ", Flash)"});
    EXPECT_EQ(Content->EntriesOf("OnAnimationEnd"),
              std::vector<std::string>{"OnAnimationEnd(" + TauntName + ")"});

    // The opponent walks round: the turn, whose native body plays the turn animation.
    Content->Log.clear();
    // The attacker is set down 150 units to the right, the side the content fighter has its back
    // to, so a single tick is enough to raise the turn.
    Attacker->SetActorLocation(Content->GetActorLocation() + FVector(150.f, 0.f, 0.f));
    Step(1);
    EXPECT_EQ(Content->EntriesOf("OnTurnaround"), std::vector<std::string>{"OnTurnaround()"});
    // The turn animation comes from the native body, so seeing it shows that the parent call went
    // through.
    EXPECT_TRUE(Plays("StandTurn"));

    // A fall to the floor: the landing, with the native landing rules.
    Step(FixedFramesPerSecond);
    Content->Log.clear();
    Lift(*Content, 100.f);
    StepUntilLanded();
    EXPECT_EQ(Content->EntriesOf("OnLanded"), std::vector<std::string>{"OnLanded()"});
    // Either animation is accepted, as the landing may be combined with a turn.
    EXPECT_TRUE(Plays("Land") || Plays("LandTurn"));

    // A CPU fighter launched back far past the distance limit: the wall hit, counted by the native body.
    GiveCPUInputs(*World, *Content);
    Content->Log.clear();
    // Away points from the opponent to the fighter's back: a fighter that should face right has
    // the opponent on its right, so it is sent to the left, -1.
    const float Away = Content->MovementComponent->bShouldFaceRight ? -1.f : 1.f;
    Lift(*Content, 200.f);
    Content->Launch(FVector2D(Away * 5.f, 2.f), EKVRLaunchType::KVRLT_BackFar);
    const float Limit = Content->MovementComponent->MaxFighterDistance;
    // The fighter is placed 10 units past the limit by hand, after the launch, so the next tick
    // reports the wall without having to wait for the flight to get there.
    Content->SetActorLocation(Attacker->GetActorLocation() + FVector(Away * (Limit + 10.f), 0.f, 200.f));
    Step(1);
    EXPECT_EQ(Content->EntriesOf("OnWallHit"), std::vector<std::string>{"OnWallHit(false)"});
    // The bounce is counted by the native body, which again shows that the content body passed the
    // event on.
    EXPECT_EQ(Content->WallBounces, 1);
}

TEST_F(FContentFighterTest, ALandingBodyWithoutTheParentCallReplacesTheLandingRules)
{
    Content->bOwnLanding = true;
    Lift(*Content, 100.f);
    StepUntilLanded();
    // The event is still raised, and the fighter still counts as on the ground; leaving out the
    // parent call removes only the native reaction, such as the landing animation.
    EXPECT_EQ(Content->EntriesOf("OnLanded"), std::vector<std::string>{"OnLanded()"});
    EXPECT_FALSE(Plays("Land") || Plays("LandTurn"));
}

TEST_F(FContentFighterTest, HitReceptionRaisesTheDelegatesContentBoundByName)
{
    struct FCase
    {
        const char* What;
        bool bHoldBack;
        bool bUnblockable;
        // The complete log in order, so a row also states which delegate must stay silent.
        std::vector<std::string> Expected;
    };
    // The block delegate is raised for a hit that could be blocked, even when it is taken, and
    // comes before the hit delegate. An unblockable hit skips it, and a blocked one stops after
    // it.
    const FCase Cases[] = {
        {"a hit taken", false, false, {"OnPawnBlock()", "OnPawnHit()"}},
        {"a blocked hit", true, false, {"OnPawnBlock()"}},
        {"an unblockable hit", false, true, {"OnPawnHit()"}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.What);
        // Each row gets a new fighter, so neither the log nor the hit stun of the row before
        // carries over.
        Content = static_cast<AKVRContentFighter*>(ReplaceVictim(AKVRContentFighter::StaticClass()));
        // The handlers are bound in BeginPlay, so this also shows that the replacement has begun
        // play.
        ASSERT_TRUE(Content->OnPawnHit.IsBound());
        ASSERT_TRUE(Content->OnPawnBlock.IsBound());
        if (Case.bHoldBack)
        {
            // The victim needs human inputs before a direction can be held, and holding back is
            // what makes it block.
            GiveVictimHuman();
            Hold(EKVRMoveDir::KVRMD_Back);
        }
        FReceivedHit Hit;
        Hit.bUnblockable = Case.bUnblockable;
        Receive(Hit);
        EXPECT_EQ(Content->Log, Case.Expected);
    }
}
