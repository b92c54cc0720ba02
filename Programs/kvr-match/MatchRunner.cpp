// The headless match runner: options, start-up from the project configuration, the match and its account.
#include "kvr-match/MatchRunner.h"

#include "kvr-match/HitAccount.h"
#include "kvr-match/IdleWatch.h"
#include "kvr-match/KeyScript.h"
#include "kvr-match/MatchSetup.h"
#include "kvr-match/MeterTrace.h"
#include "kvr-match/MoveTrace.h"
#include "kvr-match/ProjectileTally.h"

#include "Animation/AnimationAsset.h"
#include "Assets/AssetLoader.h"
#include "Core/Logging/LogMacros.h"
#include "Core/Misc/FixedStep.h"
#include "Core/Misc/Paths.h"
#include "Engine/Camera/CameraComponent.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "Engine/Settings/ProjectSettings.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawn.h"
#include "KelvaranMaster/KVRPawn_Transformed.h"
#include "KelvaranMaster/Match/KVRCamera.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "KelvaranMaster/Match/KVRGameMode.h"
#include "KelvaranSync/StateChecksum.h"
#include "Modes/VersusGameMode.h"
#include "Platform/Null/NullPlatform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
// Plays one match on the null platform and writes an account of it as text. A run loads any key
// script, starts the engine, loads the fighter classes, chooses the match and opens the stage, and
// goes on only while these steps succeed. The frame loop queues scripted input, runs a frame and
// compares small snapshots of both fighters with those of the frame before, so that changes can be
// reported. Text leaves through a sink, partly during play and partly after it; failures are
// collected in the result's errors.
constexpr float FramesPerSecond = static_cast<float>(FixedFramesPerSecond);

// The attribute lets the compiler check the arguments against the pattern: argument 1 is the
// pattern, and the values start at 2. A std::string has to be passed through c_str().
std::string Format(const char* Pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* Pattern, ...)
{
    char Buffer[512];
    va_list Args;
    va_start(Args, Pattern);
    // At most 511 characters and the closing zero fit. vsnprintf cuts off the rest, a newline at
    // the end included, so long texts have to be joined with + outside this helper.
    std::vsnprintf(Buffer, sizeof(Buffer), Pattern, Args);
    va_end(Args);
    return Buffer;
}

const char* ModeName(EMatchMode Mode)
{
    switch (Mode)
    {
    case EMatchMode::Versus:
        return "versus (two humans)";
    case EMatchMode::VersusCPU:
        return "versus CPU (human against CPU)";
    case EMatchMode::Training:
        return "training (human against the training dummy)";
    case EMatchMode::CPUVersusCPU:
        // Leaves the switch for the return below it, which also answers for a value outside the
        // enumeration.
        break;
    }
    return "CPU against CPU";
}

bool ParseMode(const std::string& Text, EMatchMode& OutMode)
{
    if (Text == "versus")
    {
        OutMode = EMatchMode::Versus;
    }
    else if (Text == "versus-cpu")
    {
        OutMode = EMatchMode::VersusCPU;
    }
    else if (Text == "cpu-cpu")
    {
        OutMode = EMatchMode::CPUVersusCPU;
    }
    else if (Text == "training")
    {
        OutMode = EMatchMode::Training;
    }
    else
    {
        return false;
    }
    return true;
}

/** A CPU level from 0 to 1; false with Error set otherwise. */
bool ParseLevel(const std::string& Text, float& OutLevel, std::string& OutError)
{
    char* End = nullptr;
    const float Level = std::strtof(Text.c_str(), &End);
    // End must have reached the end of the text, so "0.5x" is refused. The negated range also
    // refuses "nan", which would pass a test for being below 0 or above 1.
    if (Text.empty() || *End != '\0' || !(Level >= 0.f && Level <= 1.f))
    {
        OutError = "the CPU level is a number from 0 to 1, not '" + Text + "'";
        return false;
    }
    OutLevel = Level;
    return true;
}

// OutValue is written only on success. Unlike the key script's number reader, this one takes what
// strtol takes, so leading blanks and a plus sign pass; the bounds are inclusive.
bool ParseNumber(const std::string& Text, long Low, long High, long& OutValue)
{
    char* End = nullptr;
    const long Value = std::strtol(Text.c_str(), &End, 10);
    if (Text.empty() || *End != '\0' || Value < Low || Value > High)
    {
        return false;
    }
    OutValue = Value;
    return true;
}

/** A fighter's name for the account: its class without the content-class suffix. */
std::string FighterName(const AKVRPawn* Fighter)
{
    if (!Fighter)
    {
        return "none";
    }
    std::string Name = Fighter->GetClass()->GetName().ToStdString();
    // "Kael_C" becomes "Kael". The size test keeps a class named just "_C" from ending up with an
    // empty name.
    if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_C") == 0)
    {
        Name.resize(Name.size() - 2);
    }
    return Name;
}

std::string EnumShortName(UEnum* Enum, int64 Value)
{
    // Without the enum's reflection data the plain number is shown, so the account still tells
    // values apart.
    return Enum ? Enum->GetNameStringByValue(Value).ToStdString() : std::to_string(Value);
}

std::string DescribeController(const AKVRPawn& Fighter)
{
    const AController* Controller = Fighter.GetController();
    if (const AKVRAIController* CPU = Cast<AKVRAIController>(Controller))
    {
        return Format("CPU controller, action %s, level %.2f",
                      EnumShortName(StaticEnum<EKVRAIAction>(), static_cast<int64>(CPU->Action)).c_str(),
                      CPU->AILevel);
    }
    if (const APlayerController* Human = Cast<APlayerController>(Controller))
    {
        const ULocalPlayer* Player = Human->GetLocalPlayer();
        // An id of -1 marks a player controller that no local player owns.
        return Format("human controller %s, controller id %d",
                      Human->GetClass()->GetName().ToStdString().c_str(),
                      Player ? Player->GetControllerId() : -1);
    }
    return "no controller";
}

void DescribeFighter(std::string& Out, const char* Label, const AKVRPawn* Fighter)
{
    // A fighter can be gone by the time the end of the match is described, so a missing one gets a
    // line of its own instead of being read.
    if (!Fighter)
    {
        Out += Format("  %s: none\n", Label);
        return;
    }
    const FVector Location = Fighter->GetActorLocation();
    const UKVRMovementComponent* Movement = Fighter->MovementComponent;
    // Without a movement component the fighter is described as facing left and in the air, since
    // both answers need the component.
    const bool bFacingRight = Movement && Movement->bIsFacingRight;
    Out += Format("  %s: %s\n", Label, FighterName(Fighter).c_str());
    Out += "    controller   " + DescribeController(*Fighter) + "\n";
    Out += Format("    position     (%.2f, %.2f, %.2f)%s\n", Location.X, Location.Y, Location.Z,
                  Movement && Movement->bOnGround ? " on the ground" : " in the air");
    Out += Format("    facing       %s\n", bFacingRight ? "right" : "left");
    Out += Format("    state        %s%s\n",
                  EnumShortName(StaticEnum<EKVRPawnState>(), static_cast<int64>(Fighter->PawnState)).c_str(),
                  Fighter->bDefeated ? " (defeated)" : "");
    Out += Format("    health       %d / %d (recoverable up to %d)\n", Fighter->Health, Fighter->MaxHealth,
                  Fighter->Regen);
    Out += Format("    super meter  %d points (%d bars)\n", Fighter->SuperPts, Fighter->GetSuperLevel());
    Out += Format("    transform    %d points\n", Fighter->Transform);
    Out += Format("    rings        %d\n", Fighter->Rings);
}

void DescribePlayerControllers(std::string& Out, UWorld& World)
{
    Out += "  player controllers:";
    bool bAny = false;
    for (AController* Controller : World.GetControllers())
    {
        const APlayerController* Human = Cast<APlayerController>(Controller);
        // The cast gives null for controllers that are not player controllers, so this one test
        // skips those as well as objects no longer valid.
        if (!IsValid(Human))
        {
            continue;
        }
        const ULocalPlayer* Player = Human->GetLocalPlayer();
        // The separator goes in front of each entry but the first, giving for example " id 0 NAME,
        // id 1 NAME" without a trailing comma.
        Out += Format("%s id %d %s", bAny ? "," : "", Player ? Player->GetControllerId() : -1,
                      Human->GetClass()->GetName().ToStdString().c_str());
        bAny = true;
    }
    Out += bAny ? "\n" : " none\n";
}

void DescribeMoment(std::string& Out, const char* Title, int Frame, UWorld& World, const AKVRGameMode& Mode)
{
    Out += Format("%s (frame %d, %.2f s)\n", Title, Frame, static_cast<float>(Frame) / FramesPerSecond);
    DescribeFighter(Out, "Player 1", Mode.GetPlayer(0));
    DescribeFighter(Out, "Player 2", Mode.GetPlayer(1));
    DescribePlayerControllers(Out, World);
}

/** What is worth a line when it changes from one frame to the next. */
struct FFighterSnapshot
{
    EKVRPawnState State = EKVRPawnState::KVRPS_Idle;
    bool bFacingRight = true;
    bool bOnGround = true;
    bool bDefeated = false;

    static FFighterSnapshot Of(const AKVRPawn& Fighter)
    {
        FFighterSnapshot Snapshot;
        Snapshot.State = Fighter.PawnState;
        Snapshot.bDefeated = Fighter.bDefeated;
        // Without the component both flags keep their default of true. Two such snapshots are then
        // equal in them, and no turn or landing is reported.
        if (const UKVRMovementComponent* Movement = Fighter.MovementComponent)
        {
            Snapshot.bFacingRight = Movement->bIsFacingRight;
            Snapshot.bOnGround = Movement->bOnGround;
        }
        return Snapshot;
    }
};

// The four checks are independent, so one frame can give several lines for a fighter, in the fixed
// order state, facing, ground, defeat. Nothing is written when the two snapshots agree.
void ReportChanges(std::string& Out, int Frame, const char* Label, const FFighterSnapshot& Before,
                   const FFighterSnapshot& After)
{
    UEnum* States = StaticEnum<EKVRPawnState>();
    if (Before.State != After.State)
    {
        Out += Format("  frame %d: %s %s -> %s\n", Frame, Label,
                      EnumShortName(States, static_cast<int64>(Before.State)).c_str(),
                      EnumShortName(States, static_cast<int64>(After.State)).c_str());
    }
    if (Before.bFacingRight != After.bFacingRight)
    {
        Out +=
            Format("  frame %d: %s turns to face %s\n", Frame, Label, After.bFacingRight ? "right" : "left");
    }
    if (Before.bOnGround != After.bOnGround)
    {
        Out += Format("  frame %d: %s %s\n", Frame, Label, After.bOnGround ? "lands" : "leaves the ground");
    }
    if (Before.bDefeated != After.bDefeated)
    {
        Out += Format("  frame %d: %s %s\n", Frame, Label,
                      After.bDefeated ? "is defeated" : "stands up again for a new round");
    }
}

/** The asset a fighter last started, by name, or "none". */
std::string AnimationName(const AKVRPawn& Fighter)
{
    return Fighter.CurrentAnimation ? Fighter.CurrentAnimation->GetName().ToStdString() : "none";
}

/** One fighter's part of a trace line: position, facing, state, animation and any hit stop. */
std::string TraceFighter(const AKVRPawn& Fighter)
{
    const FVector Location = Fighter.GetActorLocation();
    const UKVRMovementComponent* Movement = Fighter.MovementComponent;
    // Hit stops are shown only while they hold, so lines of ordinary frames stay as they were.
    const std::string HitLag = Fighter.IsInHitLag() ? Format(" hit-lag %.3f", Fighter.HitLagTimeLeft) : "";
    return Format("(%.2f, %.2f) %s %s [%s]%s%s", Location.X, Location.Z,
                  Movement && Movement->bIsFacingRight ? "right" : "left",
                  EnumShortName(StaticEnum<EKVRPawnState>(), static_cast<int64>(Fighter.PawnState)).c_str(),
                  AnimationName(Fighter).c_str(), HitLag.c_str(), Fighter.IsFrozen() ? " frozen" : "");
}

/** The match camera's part of a trace line: where it stands and its field of view, or "none". */
std::string TraceCamera(const AKVRCamera* Camera)
{
    // A missing camera and a camera without its component both end up as null here, so the one
    // test below covers both.
    const UCameraComponent* View = Camera ? Camera->GetCameraComponent() : nullptr;
    if (!View)
    {
        return "none";
    }
    const FVector Location = Camera->GetActorLocation();
    return Format("(%.2f, %.2f, %.2f) fov %.2f", Location.X, Location.Y, Location.Z, View->FieldOfView);
}

/** The trace line of one frame. */
std::string TraceLine(int Frame, const AKVRPawn& First, const AKVRPawn& Second)
{
    // The camera is read from player 1's fighter alone; the trace has one camera entry for both
    // players.
    return Format("  frame %d: P1 %s | P2 %s | camera %s\n", Frame, TraceFighter(First).c_str(),
                  TraceFighter(Second).c_str(), TraceCamera(First.Camera.Get()).c_str());
}

/** Why match set-up stopped, as the game mode logged it, or empty when it went through. */
std::string FindSetupFailure(const AKVRGameMode* Mode, const FLogCapture& SetupLog)
{
    // A null mode is itself a failure, so an empty answer from this function also tells the caller
    // that the mode exists.
    if (!Mode)
    {
        return "the stage's game mode is not a fighting game mode (AKVRGameMode)";
    }
    std::string Reasons;
    for (const FLogLine& Line : SetupLog.GetLines())
    {
        // Any line in this category counts as a failure, whatever its severity. A purely
        // informative message logged there during set-up would keep the match from being played.
        if (Line.Category == LogKVRMatchSetup.Name)
        {
            Reasons += (Reasons.empty() ? "" : "; ") + Line.Text.ToStdString();
        }
    }
    return Reasons;
}

std::string DescribeHeader(const FMatchOptions& Options, int Seed)
{
    // The seed comes in separately from the options because, when none is given, the one in use is
    // the project configuration's.
    return Format("Kelvaran match: %s on %s, seed %d, %d frames (%.2f s)\n\n", ModeName(Options.Mode),
                  Options.Stage.c_str(), Seed, Options.Frames,
                  static_cast<float>(Options.Frames) / FramesPerSecond);
}

/** The move lines of the trace for one frame: each fighter's move start, if any. */
void TraceMoveStarts(const FMatchSink& Out, int Frame, FMoveTraceState (&Before)[2], const AKVRPawn& First,
                     const AKVRPawn& Second)
{
    const FMoveTraceState Now[2] = {FMoveTraceState::Of(First), FMoveTraceState::Of(Second)};
    const char* const Labels[2] = {"P1", "P2"};
    for (int Index = 0; Index < 2; ++Index)
    {
        const std::string Line = DescribeMoveStart(Frame, Labels[Index], Before[Index], Now[Index]);
        if (!Line.empty())
        {
            Out(Line);
        }
        // Moves on whether or not a line was written. Otherwise the next frame would be compared
        // with an older state, and a change could be reported late or twice.
        Before[Index] = Now[Index];
    }
}

/** The wall and tech lines of the trace for one frame. */
void TraceWallAndTechs(const FMatchSink& Out, int Frame, FWallTechTraceState (&Before)[2],
                       const AKVRPawn& First, const AKVRPawn& Second)
{
    const FWallTechTraceState Now[2] = {FWallTechTraceState::Of(First), FWallTechTraceState::Of(Second)};
    const char* const Labels[2] = {"P1", "P2"};
    for (int Index = 0; Index < 2; ++Index)
    {
        // Labels[1 - Index] names the other fighter: index 0 gives "P2", index 1 gives "P1".
        const std::string Lines =
            DescribeWallAndTechs(Frame, Labels[Index], Labels[1 - Index], Before[Index], Now[Index]);
        if (!Lines.empty())
        {
            Out(Lines);
        }
        Before[Index] = Now[Index];
    }
}

/** Gives each player's CPU controller its own level where the options name one, as content could. */
void ApplyPlayerLevels(const AKVRGameMode& Mode, const FMatchOptions& Options)
{
    const float Levels[2] = {Options.P1Level, Options.P2Level};
    for (int Index = 0; Index < 2; ++Index)
    {
        const AKVRPawn* Fighter = Mode.GetPlayer(Index);
        AKVRAIController* CPU = Fighter ? Cast<AKVRAIController>(Fighter->GetController()) : nullptr;
        // A negative level means that none was given for this player; 0 is a real level, the
        // weakest, so it has to pass. A human's controller fails the cast above and is left alone.
        if (CPU && Levels[Index] >= 0.f)
        {
            CPU->AILevel = Levels[Index];
        }
    }
}

/** Who won the rounds and how: the demo game mode's round flow as it stands at the end of the run. */
void DescribeOutcome(std::string& Out, const AKVRGameMode& Mode)
{
    Out += "Outcome\n";
    const AVersusGameMode* Versus = Cast<AVersusGameMode>(&Mode);
    // The cast fails for other game modes, and Round stays 0 when the mode plays no rounds. Both
    // cases have no result to describe.
    if (!Versus || Versus->Round == 0)
    {
        Out += "  no rounds are played in this mode\n\n";
        return;
    }
    const int Rounds = Versus->Round;
    // Every end of a round other than a knock-out is worded as "time over".
    const char* How = Versus->LastRoundEnd == EVersusRoundEnd::KnockOut ? "KO" : "time over";
    const std::string Wins = Format("rounds won %d-%d", Versus->RoundWins[0], Versus->RoundWins[1]);
    const std::string After =
        Format("after %d round%s and %d frames (%.2f s)", Rounds, Rounds == 1 ? "" : "s", Versus->MatchFrames,
               static_cast<float>(Versus->MatchFrames) / FramesPerSecond);
    // Reached when the frames ran out, or a fighter left, before there was a result. It returns
    // before the match winner is looked at.
    if (!Versus->bMatchOver)
    {
        Out += Format("  undecided %s: round %d %s, %d s left; %s\n\n", After.c_str(), Rounds,
                      Versus->bRoundOver ? "over" : "under way", Versus->GetSecondsLeft(), Wins.c_str());
        return;
    }
    // Has to come before the winner is used below, because NoWinner does not stand for a player
    // and must not reach GetPlayer.
    if (Versus->MatchWinner == AVersusGameMode::NoWinner)
    {
        Out += Format("  draw (%s) %s; %s\n\n", How, After.c_str(), Wins.c_str());
        return;
    }
    // The index counts from 0 and the account from 1, so winner 0 is printed as player 1.
    const int Winner = Versus->MatchWinner;
    Out += Format("  player %d (%s) wins by %s %s; %s\n\n", Winner + 1,
                  FighterName(Mode.GetPlayer(Winner)).c_str(), How, After.c_str(), Wins.c_str());
}

/** The meter account as it builds up: the last frame's meters and the last sample written. */
struct FMeterAccount
{
    std::string Lines;
    FMeterTraceState Before[2];
    // Kept apart from LastSample, which is overwritten during play, because the account prints the
    // starting meters after the match.
    std::string StartSample;
    std::string LastSample;
};

/** The meter lines of one frame: changes of form, bars, transform readiness and rings, and once a second a
 *  sample of both fighters' meters when it differs from the last one written. */
void AccountMeters(FMeterAccount& Account, int Frame, const AKVRPawn& First, const AKVRPawn& Second)
{
    const AKVRPawn* Fighters[2] = {&First, &Second};
    const char* const Labels[2] = {"player 1", "player 2"};
    for (int Index = 0; Index < 2; ++Index)
    {
        const FMeterTraceState Now = FMeterTraceState::Of(*Fighters[Index]);
        Account.Lines += DescribeMeterChanges(Frame, Labels[Index], Account.Before[Index], Now);
        // Updated every frame, not just on sample frames, so that each change is reported in the
        // frame in which it happened.
        Account.Before[Index] = Now;
    }
    // Samples are taken on multiples of the frame rate only. A meter that rises and falls back
    // between two samples shows no difference here; just the per-frame change lines above can tell
    // of it.
    if (Frame % FixedFramesPerSecond != 0)
    {
        return;
    }
    std::string Sample = "P1 " + DescribeMeters(First) + " | P2 " + DescribeMeters(Second);
    if (Sample != Account.LastSample)
    {
        Account.Lines +=
            Format("  at %.2f s: %s\n", static_cast<float>(Frame) / FramesPerSecond, Sample.c_str());
        // The move leaves Sample without dependable content, so it has to come after the line has
        // been formatted.
        Account.LastSample = std::move(Sample);
    }
}

/** Training: the game mode's training services as a training menu would call them before play: the hit
 *  shapes shown and both fighters refilled. */
void StartTrainingServices(AKVRGameMode& Mode)
{
    Mode.ShowHitboxes(true);
    Mode.TrainingRefill();
}

/** Training: what the hit reception recorded of the damage player 2 took. */
void DescribeDamageStatistics(std::string& Out, const AKVRGameMode& Mode)
{
    Out += "Damage statistics (taken by player 2)\n";
    // The figures are read from the game mode as they stand after the last frame; nothing is added
    // up here.
    Out +=
        Format("  last hit %d, combo %d, best combo %d, most hits %d, damage scale %.2f\n\n", Mode.LastDamage,
               Mode.TotalDamage, Mode.MaxDamage, Mode.MaxHits, static_cast<double>(Mode.DamageScale));
}

/** Whether the demo game mode's match has a result. */
bool IsMatchDecided(const AKVRGameMode& Mode)
{
    // Another game mode never counts as decided, so its match plays until the frames run out or a
    // fighter leaves.
    const AVersusGameMode* Versus = Cast<AVersusGameMode>(&Mode);
    return Versus && Versus->bMatchOver;
}

/** The demo round flow's own state, which its class keeps outside reflection. */
void ReadVersusState(FStateReader& Reader, UObject& Object)
{
    // The cast is unchecked. It relies on this function being registered for AVersusGameMode's
    // class, as AccountChecksum does.
    AVersusGameMode& Versus = static_cast<AVersusGameMode&>(Object);
    // A new member that steers the round flow and lies outside reflection needs a line here too;
    // otherwise two runs that differ in it alone could show equal checksums.
    Reader.Value("Round", Versus.Round);
    Reader.Value("RoundWins[0]", Versus.RoundWins[0]);
    Reader.Value("RoundWins[1]", Versus.RoundWins[1]);
    Reader.Value("RoundFrames", Versus.RoundFrames);
    Reader.Value("MatchFrames", Versus.MatchFrames);
    Reader.Value("bRoundOver", Versus.bRoundOver);
    Reader.Value("LastRoundEnd", Versus.LastRoundEnd);
    Reader.Value("LastRoundWinner", Versus.LastRoundWinner);
    Reader.Value("bMatchOver", Versus.bMatchOver);
    Reader.Value("MatchWinner", Versus.MatchWinner);
}

/** The checksum line of a frame, and its values when they are asked for. */
void AccountChecksum(const FMatchSink& Out, const FMatchOptions& Options, const UWorld& World, int Frame)
{
    // The field list can be asked for without the checksum lines. On other frames without
    // checksums the function returns before any state is computed.
    const bool bFields = Frame == Options.ChecksumFieldsFrame;
    if (!Options.bChecksums && !bFields)
    {
        return;
    }
    // Comes before the computation so that the round flow's values can be part of this frame's
    // checksum.
    RegisterNativeState(AVersusGameMode::StaticClass(), &ReadVersusState);
    const FStateChecksum State = ComputeStateChecksum(World, Frame, bFields);
    if (Options.bChecksums)
    {
        Out(Format("checksum %d %s\n", Frame, FormatChecksum(State.Checksum).c_str()));
    }
    // There is no test of bFields here: the loop relies on the list being empty when the fields
    // were not asked for.
    for (const FStateField& Field : State.Fields)
    {
        Out("field " + Field.Path + " " + FormatChecksum(Field.Hash) + " " + Field.Value + "\n");
    }
}

/** Whether the fighters are meant to act: a round is under way, or the mode plays no rounds. */
bool IsInPlay(const AKVRGameMode& Mode)
{
    const AVersusGameMode* Versus = Cast<AVersusGameMode>(&Mode);
    // A mode without rounds counts as in play throughout. With rounds, the pause after a round and
    // the time after the result do not.
    return !Versus || Versus->Round == 0 || (!Versus->bRoundOver && !Versus->bMatchOver);
}

/** The frames of the match, until it has a result or the frames run out: the trace goes out a line per frame
 *  as it plays, the changes worth a line after the frames. Returns the last frame played. */
int PlayFrames(FNullPlatformDriver& Driver, const FMatchOptions& Options, const AKVRGameMode& Mode,
               const FKeyScript& Keys, const FMatchSink& Out)
{
    int LastFrame = 0;
    std::string Events;
    // Both fighters must exist at this point, since they are read right away. The function is
    // therefore called only after a set-up that reported no failure.
    const AKVRPawn* First = Mode.GetPlayer(0);
    const AKVRPawn* Second = Mode.GetPlayer(1);
    FFighterSnapshot FirstBefore = FFighterSnapshot::Of(*First);
    FFighterSnapshot SecondBefore = FFighterSnapshot::Of(*Second);
    FMoveTraceState MovesBefore[2] = {FMoveTraceState::Of(*First), FMoveTraceState::Of(*Second)};
    FWallTechTraceState WallsBefore[2] = {FWallTechTraceState::Of(*First), FWallTechTraceState::Of(*Second)};
    FHitAccount Hits;
    // Frame 0 only gives the account something to compare with, so that a hit in frame 1 is
    // already seen as a change.
    Hits.Observe(0, FHitObservation::Of(*First), FHitObservation::Of(*Second));
    FMeterAccount Meters;
    Meters.Before[0] = FMeterTraceState::Of(*First);
    Meters.Before[1] = FMeterTraceState::Of(*Second);
    Meters.StartSample = "P1 " + DescribeMeters(*First) + " | P2 " + DescribeMeters(*Second);
    // Starting from the same text keeps the first full second from writing a sample when no meter
    // has moved.
    Meters.LastSample = Meters.StartSample;
    UKVRProjectileTally* Tally = NewObject<UKVRProjectileTally>();
    FIdleWatch Idle;
    // Passed as not in play: frame 0 is only the basis for frame 1 and does not count towards a
    // stretch.
    Idle.Observe(0, FActivity::Of(*First), FActivity::Of(*Second), false);
    UWorld* World = Mode.GetWorld();
    if (Options.bTrace)
    {
        Out("Frames\n");
    }
    if (World)
    {
        // The state before the first frame is reported as frame 0, so runs that differ from the
        // outset can be told from runs that part later.
        AccountChecksum(Out, Options, *World, 0);
    }
    // The result is tested before a frame is run, so the frame that decides the match is still
    // fully accounted for and is the last one. With 0 frames the loop is skipped and the function
    // returns 0.
    for (int Frame = 1; Frame <= Options.Frames && !IsMatchDecided(Mode); ++Frame)
    {
        // Queued before the frame runs, so an event written for frame 12 is already waiting at the
        // device when frame 12 is played.
        Keys.QueueFrame(Frame, Driver.GetInput());
        Driver.RunFrame();
        // Set before the checks below, so a frame in which a fighter disappears still counts as
        // played.
        LastFrame = Frame;
        // The transformation swap may re-point the game mode's players.
        First = Mode.GetPlayer(0);
        Second = Mode.GetPlayer(1);
        // Leaves before anything reads the fighters. The sections after the loop are still
        // written, from what the earlier frames gathered.
        if (!First || !Second)
        {
            Events += Format("  frame %d: a fighter left the match\n", Frame);
            break;
        }
        if (World)
        {
            Tally->Watch(*World, First, Second);
            AccountChecksum(Out, Options, *World, Frame);
        }
        const FFighterSnapshot FirstNow = FFighterSnapshot::Of(*First);
        const FFighterSnapshot SecondNow = FFighterSnapshot::Of(*Second);
        ReportChanges(Events, Frame, "player 1", FirstBefore, FirstNow);
        ReportChanges(Events, Frame, "player 2", SecondBefore, SecondNow);
        // The new snapshots take over after both reports, so the next frame is compared with this
        // one.
        FirstBefore = FirstNow;
        SecondBefore = SecondNow;
        AccountMeters(Meters, Frame, *First, *Second);
        // Whether play is on is asked after the frame has run. The frame that ends a round is
        // therefore already out of play and cuts a running stretch.
        Idle.Observe(Frame, FActivity::Of(*First), FActivity::Of(*Second), IsInPlay(Mode));
        if (Options.bTrace)
        {
            Out(TraceLine(Frame, *First, *Second));
            // The earlier move and wall states are kept up to date only while tracing, which is
            // enough because nothing else reads them.
            TraceMoveStarts(Out, Frame, MovesBefore, *First, *Second);
            TraceWallAndTechs(Out, Frame, WallsBefore, *First, *Second);
        }
        // Has to run without tracing as well, since it feeds the tallies of the hits section
        // below; just the lines it returns depend on the option.
        const std::string HitLines =
            Hits.Observe(Frame, FHitObservation::Of(*First), FHitObservation::Of(*Second));
        if (Options.bTrace && !HitLines.empty())
        {
            Out(HitLines);
        }
    }
    if (Options.bTrace)
    {
        Out("\n");
    }
    Out("What happened\n");
    // The events were gathered during play and go out together here, so that they do not mix with
    // the trace lines sent frame by frame.
    Out(Events.empty() ? "  nothing: no fighter changed state, facing or footing\n" : Events);
    Out("\n");
    Out(Hits.Describe() + "\n");
    Out("Meters and transformations\n");
    Out("  at start: " + Meters.StartSample + "\n");
    Out(Meters.Lines.empty() ? "  no meter changed\n" : Meters.Lines);
    Out("\n");
    Out(Tally->Describe());
    Out(Idle.Describe());
    return LastFrame;
}
} // namespace

std::string GetMatchUsage()
{
    // Only the piece with numbers in it goes through Format, because the whole text is longer than
    // its buffer. The default frame count is read from a default FMatchOptions, so the help
    // follows a change of that default.
    return std::string("usage: kvr-match [options]\n"
                       "Plays a headless match on the demo content and prints what happened.\n"
                       "  --p1 NAME|PATH      player 1's fighter (default Kael); a name means "
                       "/Game/Fighters/NAME/NAME\n"
                       "  --p2 NAME|PATH      player 2's fighter (default Vesko)\n"
                       "  --p1-transformed PATH, --p2-transformed PATH\n"
                       "                      transformed forms (default: <fighter>Transformed beside the "
                       "fighter)\n"
                       "  --mode MODE         versus | versus-cpu | cpu-cpu | training (default cpu-cpu)\n"
                       "                      training shows the hit shapes, refills both fighters and\n"
                       "                      prints the damage statistics (its own room: --stage Training)\n"
                       "  --cpu-level LEVEL   CPU strength, 0 weakest to 1 strongest (default 1)\n"
                       "  --p1-level LEVEL, --p2-level LEVEL\n"
                       "                      the strength of one player's CPU alone (default: --cpu-level)\n"
                       "  --seed N            random seed (default: the project configuration's)\n") +
           Format("  --frames N          the most frames to play, at %d per second (default %d: three whole\n"
                  "                      rounds); the match stops when it has a result\n",
                  FixedFramesPerSecond, FMatchOptions{}.Frames) +
           "  --stage NAME        the fighting stage (default Arena)\n"
           "  --content DIR       the content directory (default: the project's Content)\n"
           "  --keys FILE         play the human sides from a key script: lines of\n"
           "                      'FRAME DEVICE KEY press|release' or 'FRAME DEVICE AXIS VALUE'\n"
           "                      (DEVICE keyboard or gamepadN); needs a mode with a human\n"
           "  --trace             a line per frame with each fighter's position, facing, state and\n"
           "                      animation (with hit-lag left and freezes while they hold), and a\n"
           "                      line for each move started with its input, each wall bounce and\n"
           "                      each tech\n"
           "  --checksums         a line per frame from frame 0, 'checksum FRAME HEX': the checksum of\n"
           "                      the simulation state, equal in runs that play the same match\n"
           "  --checksum-fields FRAME\n"
           "                      lists that frame's state value by value, 'field PATH HASH VALUE'\n";
}

bool ParseMatchOptions(int ArgC, const char* const* ArgV, FMatchOptions& OutOptions, std::string& OutError)
{
    // Starts at 1 because the first argument is the program's name. Values are stored as they are
    // read: a repeated option keeps its last value, and a failure leaves the options before it
    // already set.
    for (int Index = 1; Index < ArgC; ++Index)
    {
        const std::string Option = ArgV[Index];
        if (Option == "--trace")
        {
            OutOptions.bTrace = true;
            continue;
        }
        if (Option == "--checksums")
        {
            OutOptions.bChecksums = true;
            continue;
        }
        if (Option == "--help" || Option == "-h")
        {
            // Help is reported as a failure whose text is the single word "help". The caller has
            // to look for that word to tell it from a real error.
            OutError = "help";
            return false;
        }
        // Options without a value have to be handled above this test, because everything below
        // takes the next argument. An unknown word in last place is therefore reported as needing
        // a value.
        if (Index + 1 >= ArgC)
        {
            OutError = "'" + Option + "' needs a value";
            return false;
        }
        // The next argument is taken as it is, even if it looks like an option: "--p1 --trace"
        // names a fighter "--trace" and does not turn on the trace.
        const std::string Value = ArgV[++Index];
        long Number = 0;
        if (Option == "--p1")
        {
            OutOptions.Fighter1 = Value;
        }
        else if (Option == "--p2")
        {
            OutOptions.Fighter2 = Value;
        }
        else if (Option == "--p1-transformed")
        {
            OutOptions.Transformed1 = Value;
        }
        else if (Option == "--p2-transformed")
        {
            OutOptions.Transformed2 = Value;
        }
        else if (Option == "--mode")
        {
            if (!ParseMode(Value, OutOptions.Mode))
            {
                OutError = "unknown mode '" + Value + "' (versus, versus-cpu, cpu-cpu or training)";
                return false;
            }
        }
        else if (Option == "--cpu-level" || Option == "--p1-level" || Option == "--p2-level")
        {
            // Picks which of the three levels is written, so they share one parser and one error
            // text. What is neither player's own option is the common level.
            float& Level = Option == "--p1-level"   ? OutOptions.P1Level
                           : Option == "--p2-level" ? OutOptions.P2Level
                                                    : OutOptions.CPULevel;
            if (!ParseLevel(Value, Level, OutError))
            {
                return false;
            }
        }
        else if (Option == "--seed")
        {
            // The upper bound is the largest 32-bit int, so the cast below keeps the value.
            if (!ParseNumber(Value, 0, 2147483647L, Number))
            {
                OutError = "the seed is a whole number from 0, not '" + Value + "'";
                return false;
            }
            OutOptions.Seed = static_cast<int>(Number);
        }
        else if (Option == "--frames")
        {
            if (!ParseNumber(Value, 0, 10000000L, Number))
            {
                OutError = "the frame count is a whole number from 0 to 10000000, not '" + Value + "'";
                return false;
            }
            OutOptions.Frames = static_cast<int>(Number);
        }
        else if (Option == "--checksum-fields")
        {
            if (!ParseNumber(Value, 0, 10000000L, Number))
            {
                OutError = "the checksum frame is a whole number from 0 to 10000000, not '" + Value + "'";
                return false;
            }
            OutOptions.ChecksumFieldsFrame = static_cast<int>(Number);
        }
        else if (Option == "--stage")
        {
            OutOptions.Stage = Value;
        }
        else if (Option == "--content")
        {
            OutOptions.ContentDir = Value;
        }
        else if (Option == "--keys")
        {
            OutOptions.KeysFile = Value;
        }
        else
        {
            OutError = "unknown option '" + Option + "'";
            return false;
        }
    }
    // Checked after all options are read, so the order of --keys and --mode does not matter. The
    // default mode is caught as well if it has no human side.
    if (!OutOptions.KeysFile.empty() && OutOptions.Mode == EMatchMode::CPUVersusCPU)
    {
        OutError = "a key script needs a human side (--mode versus, versus-cpu or training)";
        return false;
    }
    return true;
}

FMatchResult RunMatch(const FMatchOptions& Options)
{
    std::string Account;
    // Collects in a local string because Result does not exist until the call returns. The string
    // is moved in afterwards and holds the same text a sink would have received, in the same
    // order.
    FMatchResult Result = RunMatch(Options, [&Account](const std::string& Text) { Account += Text; });
    Result.Account = std::move(Account);
    return Result;
}

FMatchResult RunMatch(const FMatchOptions& Options, const FMatchSink& Sink)
{
    FMatchResult Result;
    // A script that cannot be played is refused before anything starts.
    FKeyScript Keys;
    std::string KeysError;
    if (!Options.KeysFile.empty() && !Keys.Load(Options.KeysFile, KeysError))
    {
        // The driver is not built yet, so returning here leaves nothing to shut down. Later
        // failures have to run on to the Shutdown call at the end instead.
        Result.Errors.push_back(KeysError);
        return Result;
    }
    FNullPlatformDriver Driver;
    UClass* Classes[4] = {};
    UKVRGameInstance* GameInstance = nullptr;
    int Seed = 0;
    const bool bStarted = MatchSetup::StartEngine(Driver, Options, Result.Errors, Seed);
    if (bStarted)
    {
        GameInstance = Cast<UKVRGameInstance>(Driver.GetEngine()->GetGameInstance());
        if (!GameInstance)
        {
            Result.Errors.push_back("Config/Project.json: GameInstanceClass: the game instance is not a "
                                    "KVRGameInstance");
        }
    }
    // GameInstance is still null when the start failed, so this test covers both a failed start
    // and a wrong class. The classes are loaded only with a running engine.
    if (GameInstance && MatchSetup::LoadFighterClasses(Options, Classes, Result.Errors))
    {
        MatchSetup::ChooseMatch(*GameInstance, Options, Classes);
        // Declared outside the block below because both are needed after the log capture has
        // ended.
        std::string Failure;
        bool bOpened = false;
        {
            // The game mode says why its set-up stopped; the lines still reach the console. The capture ends
            // with the set-up, so the match's own log lines are not kept.
            FLogCapture SetupLog(true);
            bOpened = MatchSetup::OpenStage(Driver, Options, Result.Errors);
            if (bOpened)
            {
                // Read while the capture is still alive, since the reasons come from its lines.
                Failure = FindSetupFailure(
                    Cast<AKVRGameMode>(Driver.GetEngine()->GetGameWorld()->GetAuthGameMode()), SetupLog);
            }
        }
        if (bOpened)
        {
            UWorld& World = *Driver.GetEngine()->GetGameWorld();
            AKVRGameMode* Mode = Cast<AKVRGameMode>(World.GetAuthGameMode());
            if (!Failure.empty())
            {
                // The loader's errors go first, so a missing asset is listed ahead of the set-up
                // failure that may follow from it.
                MatchSetup::CollectLoaderErrors(Result.Errors);
                Result.Errors.push_back(Options.Stage + ": " + Failure);
            }
            else
            {
                // Mode can be used without a test here: a null mode would have given a failure
                // text. The levels have to wait until now because they are written to the
                // controllers of the fighters in the opened stage.
                ApplyPlayerLevels(*Mode, Options);
                const bool bTraining = Options.Mode == EMatchMode::Training;
                if (bTraining)
                {
                    // Done before the start is described, so the "Start" section shows both
                    // fighters after the refill.
                    StartTrainingServices(*Mode);
                }
                std::string Start = DescribeHeader(Options, Seed);
                DescribeMoment(Start, "Start", 0, World, *Mode);
                Sink(Start + "\n");
                // The start has already gone to the sink, so a caller that prints as text arrives
                // sees it before the first frame. The returned frame can be lower than the number
                // asked for.
                const int LastFrame = PlayFrames(Driver, Options, *Mode, Keys, Sink);
                std::string End;
                DescribeOutcome(End, *Mode);
                if (bTraining)
                {
                    DescribeDamageStatistics(End, *Mode);
                }
                DescribeMoment(End, "End", LastFrame, World, *Mode);
                Sink(End);
                // Success means that the match was played and described, not that someone won; an
                // undecided match counts too. On all other paths the flag is not set here.
                Result.bSucceeded = true;
            }
        }
    }
    // Also after a start that failed half-way: the engine object and the device registration go.
    Driver.Shutdown();
    return Result;
}
