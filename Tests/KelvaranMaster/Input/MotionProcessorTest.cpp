// The motion processors: every pattern, read for each facing or direction, as scripts of direction changes,
// presses, releases and time against what enters the move buffer; the base's ring arithmetic, attempts and
// abstract operations.
#include "Core/HAL/PlatformTime.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/MotionProcessors/ChargeProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/DragonPunchProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/FullCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/HalfCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/QuarterCircleProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/RagingDemonProcessor.h"
#include "KelvaranMaster/Input/MotionProcessors/ReverseQuarterCircleProcessor.h"

#include "InputScript.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

/** A full-circle processor whose attempts a test can set up directly. */
class UTestFullCircleProcessor : public UFullCircleProcessor
{
    // The using declaration below makes the inherited list of attempts public, so a test can fill
    // it and read it without playing directions first.
    UCLASS_BODY(UTestFullCircleProcessor, UFullCircleProcessor)

    using UMotionProcessor::InputProgress;
};
// Registered under the tests' own package, apart from /Script/KelvaranMaster, where the last test
// looks up the game's processors.
IMPLEMENT_CLASS(UTestFullCircleProcessor, "/Script/GameTests") {}

namespace
{
using enum EKVRInputDir;
using enum EKVRInputAttack;
using enum EKVRDirPattern;
using enum EKVRPatternType;

/** Plays a script into fighter inputs that own only one processor; three frames follow it, so that a
 *  completion at its end has held long enough to be pushed. */
struct FScriptResult
{
    // A copy of the first move in the buffer; empty when nothing entered, so Entries has to be
    // checked before it is dereferenced.
    std::optional<FKVRInputMove> Entry;
    // The full count, so that a motion which enters the buffer twice fails as well.
    int32 Entries = 0;
    // The time PlayInputScript returned, held against the stamp of the entry.
    double EnteredAt = 0.0;
};

// Builds fresh inputs for the script, so no attempt or buffered move carries over between cases.
// The direction is set before the processor is added and before the first token plays. The result
// is filled before the inputs are marked for destruction and holds copies, so the caller may keep
// it.
FScriptResult PlayScript(UClass* ProcessorClass, EKVRInputDir Dir, const std::string& Script)
{
    UKVRFighterInputs* Inputs = NewObject<UKVRFighterInputs>();
    UMotionProcessor* Processor = NewObject<UMotionProcessor>(Inputs, ProcessorClass);
    Processor->SetDirection(Dir);
    Inputs->MotionProcessors.Add(Processor);

    FScriptResult Result;
    // The leading space keeps the script's last token apart from the first added frame: "2 3 +L"
    // plays as "2 3 +L . . .".
    Result.EnteredAt = PlayInputScript(*Inputs, Script + " . . .");
    Result.Entries = Inputs->MoveBuffer.Num();
    // Indexing an empty buffer would be invalid, and an empty one is the expected outcome of many
    // cases.
    if (Result.Entries > 0)
    {
        Result.Entry = Inputs->MoveBuffer[0];
    }
    Inputs->MarkPendingKill();
    return Result;
}

// One script and the move it must produce. A row that expects nothing can end at KVRDP_None, since
// the two fields after the pattern have defaults and are not read for it.
struct FMotionCase
{
    const char* What;
    // Holds the function, not its result, so a row's class is fetched only when its case runs; the
    // pointer also serves to tell the Charge and Sequence rows from the others.
    UClass* (*Class)();
    // The direction given to SetDirection. Quarter, half and full circles and the dragon punch
    // only tell left from the rest; charges and sequences use the direction itself.
    EKVRInputDir Dir;
    // Digits are directions laid out as on a number pad, with 5 as neutral: 2 is down, 6 right, 4
    // left. They are absolute, so a motion to the left is written mirrored, 2 1 4 for 2 3 6. A dot
    // is one frame, *20 is twenty frames and ~0.41 is a time in seconds. Plus presses and minus
    // releases the buttons whose letters follow, so -LH releases two together.
    const char* Script;
    /** None when nothing may enter the buffer. */
    EKVRDirPattern Pattern;
    EKVRPatternType Type = KVRPT_Single;
    EKVRInputAttack Attack = KVRIA_None;
};

constexpr auto QC = &UQuarterCircleProcessor::StaticClass;
constexpr auto RQC = &UReverseQuarterCircleProcessor::StaticClass;
constexpr auto DP = &UDragonPunchProcessor::StaticClass;
constexpr auto HC = &UHalfCircleProcessor::StaticClass;
constexpr auto FC = &UFullCircleProcessor::StaticClass;
constexpr auto Charge = &UChargeProcessor::StaticClass;
constexpr auto Sequence = &URagingDemonProcessor::StaticClass;

// clang-format off
const FMotionCase MotionCases[] = {
    // Quarter circle: down, down-forward, forward, attack within 0.25 s of leaving down.
    {"quarter circle right",                 QC, KVRID_Right, "2 . 3 . 6 . +L", KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Light},
    {"quarter circle right skipping 3",      QC, KVRID_Right, "2 . 6 . +L",     KVRDP_None},
    {"quarter circle left mirrored",         QC, KVRID_Left,  "2 . 1 . 4 . +L", KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Light},
    {"quarter circle left ignores 236",      QC, KVRID_Left,  "2 . 3 . 6 . +L", KVRDP_None},
    {"quarter circle right ignores 214",     QC, KVRID_Right, "2 . 1 . 4 . +L", KVRDP_None},
    {"other directions read right",          QC, KVRID_Up,    "2 3 6 +L",       KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Light},
    {"attack 14 frames after the start",     QC, KVRID_Right, "2 3 6 *14 +M",   KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Medium},
    {"attack 20 frames after the start",     QC, KVRID_Right, "2 3 6 *20 +M",   KVRDP_None},
    {"attack before forward",                QC, KVRID_Right, "2 3 +L 6 .",     KVRDP_None},
    {"a release completes it",               QC, KVRID_Right, "2 3 6 -M",       KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Medium},
    {"a second press in the hold joins",     QC, KVRID_Right, "2 3 6 +L . +H",  KVRDP_QuarterCircle, KVRPT_Single, KVRIA_LightHeavy},
    {"a press after the push does not",      QC, KVRID_Right, "2 3 6 +L . . . +H", KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Light},
    {"transform never joins a button set",   QC, KVRID_Right, "2 3 6 +L +T",    KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Light},
    {"no button set joins transform",        QC, KVRID_Right, "2 3 6 +T +L",    KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Transform},
    {"the unused reverse reads the same",    RQC, KVRID_Left, "2 1 4 +S",       KVRDP_QuarterCircle, KVRPT_Single, KVRIA_Special},
    // Dragon punch: forward, down, down-forward; back cancels.
    {"dragon punch right",                   DP, KVRID_Right, "6 . 2 . 3 . +H", KVRDP_DragonPunch, KVRPT_Single, KVRIA_Heavy},
    {"dragon punch left",                    DP, KVRID_Left,  "4 . 2 . 1 . +H", KVRDP_DragonPunch, KVRPT_Single, KVRIA_Heavy},
    {"back cancels it (right)",              DP, KVRID_Right, "6 2 4 3 +H",     KVRDP_None},
    {"back cancels it (left)",               DP, KVRID_Left,  "4 2 6 1 +H",     KVRDP_None},
    {"back after completion keeps it",       DP, KVRID_Right, "6 2 3 +H 4",     KVRDP_DragonPunch, KVRPT_Single, KVRIA_Heavy},
    // Half circle: back through down to forward.
    {"half circle right",                    HC, KVRID_Right, "4 1 2 3 6 +S",   KVRDP_HalfCircle, KVRPT_Single, KVRIA_Special},
    {"half circle left",                     HC, KVRID_Left,  "6 3 2 1 4 +S",   KVRDP_HalfCircle, KVRPT_Single, KVRIA_Special},
    {"half circle missing down-back",        HC, KVRID_Right, "4 2 3 6 +S",     KVRDP_None},
    {"half circle on a release",             HC, KVRID_Right, "4 1 2 3 6 -LH",  KVRDP_HalfCircle, KVRPT_Single, KVRIA_LightHeavy},
    // Full circle: forward round through down and back to up.
    {"full circle right",                    FC, KVRID_Right, "6 3 2 1 4 7 8 +L", KVRDP_FullCircle, KVRPT_Single, KVRIA_Light},
    {"full circle left",                     FC, KVRID_Left,  "4 1 2 3 6 9 8 +L", KVRDP_FullCircle, KVRPT_Single, KVRIA_Light},
    {"full circle stopping at up-back",      FC, KVRID_Right, "6 3 2 1 4 7 +L",   KVRDP_None},
    // Charge: more than 0.4 s in the zone, then the direction, then an attack within 0.25 s.
    {"charge 0.41 s",                        Charge, KVRID_Right, "4 ~0.41 6 +L",  KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge exactly 0.4 s",                 Charge, KVRID_Right, "4 ~0.4 6 +L",   KVRDP_None},
    {"charge 30 frames",                     Charge, KVRID_Right, "4 *30 6 +L",    KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge 20 frames",                     Charge, KVRID_Right, "4 *20 6 +L",    KVRDP_None},
    {"charge from down-back",                Charge, KVRID_Right, "1 ~0.41 6 +L",  KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge from up-back",                  Charge, KVRID_Right, "7 ~0.41 6 +L",  KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge moving inside the zone",        Charge, KVRID_Right, "4 ~0.2 1 ~0.21 6 +L", KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge from down is no charge",        Charge, KVRID_Right, "2 ~0.41 6 +L",  KVRDP_None},
    {"charge through neutral",               Charge, KVRID_Right, "4 ~0.41 5 6 +L", KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"charge neutral too long",              Charge, KVRID_Right, "4 ~0.41 5 *20 6 +L", KVRDP_None},
    {"charge released to down-forward",      Charge, KVRID_Right, "4 ~0.41 3 +L",  KVRDP_None},
    {"charge attack 20 frames late",         Charge, KVRID_Right, "4 ~0.41 6 *20 +L", KVRDP_None},
    {"charge left from right"     ,      Charge, KVRID_Left,  "6 ~0.41 4 +M",  KVRDP_Charge, KVRPT_Single, KVRIA_Medium},
    {"diagonal charge from its opposite",    Charge, KVRID_UpRight, "1 ~0.41 9 +L", KVRDP_Charge, KVRPT_Single, KVRIA_Light},
    {"diagonal charge only from opposite",   Charge, KVRID_UpRight, "4 ~0.41 9 +L", KVRDP_None},
    {"diagonal charge not from below",       Charge, KVRID_UpRight, "2 ~0.41 9 +L", KVRDP_None},
    {"charge up from down-right",            Charge, KVRID_Up,    "3 ~0.41 8 +H",  KVRDP_Charge, KVRPT_Single, KVRIA_Heavy},
    // Button sequence: Light, Light, the direction, Medium, any attack, within 1 s of the first Light.
    {"sequence right",                       Sequence, KVRID_Right, "+L . +L . 6 . +M . +H", KVRDP_RagingDemon, KVRPT_None, KVRIA_Heavy},
    {"sequence with Heavy for Medium",       Sequence, KVRID_Right, "+L +L 6 +H +H",   KVRDP_None},
    {"sequence sees no releases",            Sequence, KVRID_Right, "+L -L +L -L 6 +M -M +S", KVRDP_RagingDemon, KVRPT_None, KVRIA_Special},
    {"sequence not finished by a release",   Sequence, KVRID_Right, "+L +L 6 +M -H",   KVRDP_None},
    {"sequence left is not mirrored",        Sequence, KVRID_Left,  "+L +L 6 +M +H",   KVRDP_None},
    {"sequence left",                        Sequence, KVRID_Left,  "+L +L 4 +M +L",   KVRDP_RagingDemon, KVRPT_None, KVRIA_Light},
    {"sequence down-right",                  Sequence, KVRID_DownRight, "+L +L 3 +M +S", KVRDP_RagingDemon, KVRPT_None, KVRIA_Special},
    {"sequence within 1 s",                  Sequence, KVRID_Right, "+L ~0.5 +L 6 ~0.45 . +M +H", KVRDP_RagingDemon, KVRPT_None, KVRIA_Heavy},
    {"sequence over 1 s",                    Sequence, KVRID_Right, "+L ~0.5 +L 6 ~0.6 . +M +H", KVRDP_None},
    {"sequence with a third Light",          Sequence, KVRID_Right, "+L +L +L 6 +M +H", KVRDP_RagingDemon, KVRPT_None, KVRIA_Heavy},
};
// clang-format on
} // namespace

// Plays each row on its own and compares the buffer with it. The negative rows matter as much as
// the others: they sit just beyond a limit or leave out one step, such as 0.4 s of charge where
// 0.41 s is enough, or 2 6 without the 3 between.
TEST(MotionProcessorTest, EachPatternEntersTheBufferOnlyWhenReadInFull)
{
    for (const FMotionCase& Case : MotionCases)
    {
        // All rows share one test, so the trace is what names the failing row and its script.
        SCOPED_TRACE(std::string(Case.What) + ": \"" + Case.Script + "\"");
        // Simulated time goes back to the same start for each row. Rows close to a limit then give
        // the same result whatever was played before them.
        FPlatformTime::SetSimulated(true);
        FPlatformTime::SetSeconds(FPlatformTime::Origin);
        const FScriptResult Result = PlayScript(Case.Class(), Case.Dir, Case.Script);
        if (Case.Pattern == KVRDP_None)
        {
            EXPECT_EQ(Result.Entries, 0);
            continue;
        }
        // This has to be an ASSERT, because the lines below dereference the entry, which is empty
        // when the count is 0. A failure here also ends the loop, leaving the later rows unplayed.
        ASSERT_EQ(Result.Entries, 1);
        EXPECT_EQ(Result.Entry->PatternType, Case.Type);
        EXPECT_EQ(Result.Entry->DirPattern, Case.Pattern);
        // Charges and sequences report the direction they were given, such as UpRight for the
        // diagonal charge. The others report a facing, and whatever is not Left counts as Right:
        // the quarter circle set to Up is expected to enter as Right.
        const EKVRInputDir Facing = Case.Class == Charge || Case.Class == Sequence
                                        ? Case.Dir
                                        : (Case.Dir == KVRID_Left ? KVRID_Left : KVRID_Right);
        EXPECT_EQ(Result.Entry->Direction, Facing);
        EXPECT_EQ(Result.Entry->Attack, Case.Attack);
        // A completed move first carries the time of its attack, as a later test checks. Several
        // frames of hold lie between that and the push, so equality here shows that the stamp is
        // taken anew.
        EXPECT_EQ(Result.Entry->Time, Result.EnteredAt) << "stamped when it enters the buffer";
    }
}

// Checks the whole ring row by row, then values that lie outside it.
TEST(MotionProcessorTest, NeighboursOnTheDirectionRing)
{
    struct FRow
    {
        // In these rows Clockwise runs from Right to UpRight, Up, UpLeft, Left and on round to
        // DownRight, and AntiClockwise runs back. Opposite is four steps away either way round.
        // Mirror swaps left and right only, so Up and Down map to themselves and UpRight becomes
        // UpLeft.
        EKVRInputDir Dir, Clockwise, AntiClockwise, Opposite, Mirror;
    };
    // clang-format off
    const FRow Rows[] = {
        {KVRID_Right,     KVRID_UpRight,   KVRID_DownRight, KVRID_Left,      KVRID_Left},
        {KVRID_UpRight,   KVRID_Up,        KVRID_Right,     KVRID_DownLeft,  KVRID_UpLeft},
        {KVRID_Up,        KVRID_UpLeft,    KVRID_UpRight,   KVRID_Down,      KVRID_Up},
        {KVRID_UpLeft,    KVRID_Left,      KVRID_Up,        KVRID_DownRight, KVRID_UpRight},
        {KVRID_Left,      KVRID_DownLeft,  KVRID_UpLeft,    KVRID_Right,     KVRID_Right},
        {KVRID_DownLeft,  KVRID_Down,      KVRID_Left,      KVRID_UpRight,   KVRID_DownRight},
        {KVRID_Down,      KVRID_DownRight, KVRID_DownLeft,  KVRID_Up,        KVRID_Down},
        {KVRID_DownRight, KVRID_Right,     KVRID_Down,      KVRID_UpLeft,    KVRID_DownLeft},
    };
    // clang-format on
    const UMotionProcessor* Processor = GetDefault<UQuarterCircleProcessor>();
    // GetNeighbor depends on its arguments alone here, so the class default object will do and no
    // instance has to be made or destroyed.
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(static_cast<int>(Row.Dir));
        EXPECT_EQ(Processor->GetNeighbor(Row.Dir, EKVRInputNeighbor::KVRIN_Clockwise), Row.Clockwise);
        EXPECT_EQ(Processor->GetNeighbor(Row.Dir, EKVRInputNeighbor::KVRIN_AntiClockwise), Row.AntiClockwise);
        EXPECT_EQ(Processor->GetNeighbor(Row.Dir, EKVRInputNeighbor::KVRIN_Opposite), Row.Opposite);
        EXPECT_EQ(Processor->GetNeighbor(Row.Dir, EKVRInputNeighbor::KVRIN_Mirror), Row.Mirror);
        // The four kinds have the values 0 to 3, so 4 is the first that names none; it must give
        // None even for a direction on the ring.
        EXPECT_EQ(Processor->GetNeighbor(Row.Dir, static_cast<EKVRInputNeighbor>(4)), KVRID_None);
    }
    // Off the ring (None, or a value past DownRight that content or a cast may produce) has no neighbours.
    for (const uint8 Off : {uint8{0}, uint8{9}, uint8{200}})
    {
        // All four kinds are tried with each value, since a kind that worked its result out by
        // arithmetic could land back on the ring: 9 is just one past the last direction.
        for (const uint8 Kind : {0, 1, 2, 3})
        {
            // The message casts to int because a uint8 would be streamed as a character.
            EXPECT_EQ(
                Processor->GetNeighbor(static_cast<EKVRInputDir>(Off), static_cast<EKVRInputNeighbor>(Kind)),
                KVRID_None)
                << "value " << int(Off) << ", kind " << int(Kind);
        }
    }
}

namespace
{
// Reduces the attempts to their steps in list order, oldest first, so one comparison covers both
// the number of attempts and their order.
std::vector<int32> StepsOf(const UTestFullCircleProcessor& Processor)
{
    std::vector<int32> Steps;
    for (const FMotionProgress& Progress : Processor.InputProgress)
    {
        Steps.push_back(Progress.Step);
    }
    return Steps;
}

// Puts attempts straight into the list, oldest first, without the limit or the merging that
// AddProgress applies. No direction is set; a test that sends attacks does that itself. The caller
// marks the processor for destruction.
UTestFullCircleProcessor* ProcessorWithAttempts(std::initializer_list<int32> Steps)
{
    UTestFullCircleProcessor* Processor = NewObject<UTestFullCircleProcessor>();
    for (const int32 Step : Steps)
    {
        FMotionProgress Progress;
        Progress.Step = Step;
        // Not zero, so that an attempt placed here can be told from a new one, whose time starts
        // at 0.
        Progress.StepTime = 0.1f;
        Processor->InputProgress.Add(Progress);
    }
    return Processor;
}
} // namespace

// Each processor below starts from a different list and gets a single AddProgress, which appends
// an attempt at step 1 unless a completed one is waiting.
TEST(MotionProcessorTest, ANewAttemptKeepsOnlyTheNewestOfEqualNeighboursAndAtMostFive)
{
    // Five attempts with no equal neighbours already fill the limit of five. The last of them, at
    // step 5, is dropped and the new one takes its place, so the older attempts, which came first,
    // are kept.
    UTestFullCircleProcessor* Full = ProcessorWithAttempts({1, 2, 3, 4, 5});
    Full->AddProgress();
    EXPECT_EQ(StepsOf(*Full), (std::vector<int32>{1, 2, 3, 4, 1})) << "the newest of five makes room";
    EXPECT_EQ(Full->InputProgress.Last().StepTime, 0.f);
    EXPECT_FALSE(Full->InputProgress.Last().bComplete);

    // Each run of equal neighbours shrinks to one attempt: 2 2 becomes 2 and 3 3 3 becomes 3. With
    // the new attempt that makes three, so nothing has to be dropped for room.
    UTestFullCircleProcessor* Neighbours = ProcessorWithAttempts({2, 2, 3, 3, 3});
    Neighbours->AddProgress();
    EXPECT_EQ(StepsOf(*Neighbours), (std::vector<int32>{2, 3, 1}));

    // The two attempts at step 2 have a 3 between them, so both stay, and four attempts are still
    // within the limit.
    UTestFullCircleProcessor* Apart = ProcessorWithAttempts({2, 3, 2});
    Apart->AddProgress();
    EXPECT_EQ(StepsOf(*Apart), (std::vector<int32>{2, 3, 2, 1}))
        << "equal steps that are not neighbours stay";

    // Step 8 is where a full circle stands once its attack has arrived. While that attempt is
    // flagged complete the list must stay as it is, with neither a new attempt nor a dropped one.
    UTestFullCircleProcessor* Waiting = ProcessorWithAttempts({8, 2});
    Waiting->InputProgress[0].bComplete = true;
    Waiting->AddProgress();
    EXPECT_EQ(StepsOf(*Waiting), (std::vector<int32>{8, 2})) << "a completed attempt blocks new ones";

    // A processor that keeps no attempts still takes the new one rather than looping on an empty list.
    UTestFullCircleProcessor* NoRoom = ProcessorWithAttempts({});
    // The limit makes room before the new attempt is added and does not refuse it, so a limit of 0
    // still ends with one attempt.
    NoRoom->MaxProgress = 0;
    NoRoom->AddProgress();
    EXPECT_EQ(StepsOf(*NoRoom), (std::vector<int32>{1}));

    for (UObject* Object : {Full, Neighbours, Apart, Waiting, NoRoom})
    {
        Object->MarkPendingKill();
    }
}

// A full circle waits for its attack at step 7 and moves to 8 when it comes. The first processor
// shows an attack with no effect, the second one that completes and then gathers more buttons.
TEST(MotionProcessorTest, OnlyTheOldestAttemptCompletesAndLaterPressesJoinItsButtons)
{
    // The oldest attempt is still one step short at 6. Light must not complete the second one,
    // although it stands at 7.
    UTestFullCircleProcessor* Processor = ProcessorWithAttempts({6, 7});
    Processor->SetDirection(KVRID_Right);
    Processor->AttackInput(KVRIA_Light);
    EXPECT_EQ(StepsOf(*Processor), (std::vector<int32>{6, 7})) << "the ready second attempt waits";

    // Both attempts are ready, yet a single attack may complete only the first: 7 7 becomes 8 7.
    UTestFullCircleProcessor* Ready = ProcessorWithAttempts({7, 7});
    Ready->SetDirection(KVRID_Left);
    // The clock has to be set before the attack, because the completed move takes its time from
    // it.
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin + 3.0);
    Ready->AttackInput(KVRIA_Medium);
    EXPECT_EQ(StepsOf(*Ready), (std::vector<int32>{8, 7}));
    EXPECT_TRUE(Ready->InputProgress[0].bComplete);
    EXPECT_FALSE(Ready->InputProgress[1].bComplete);
    EXPECT_EQ(Ready->CompletedMove.Time, FPlatformTime::Origin + 3.0);
    // Buttons add up as a set. Medium is held from the completing attack, Special joins it, and
    // MediumHeavy adds only Heavy, as Medium is already there; the result is MediumHeavySpecial.
    Ready->AttackInput(KVRIA_Special);
    Ready->AttackInput(KVRIA_MediumHeavy);
    EXPECT_EQ(Ready->CompletedMove.Attack, KVRIA_MediumHeavySpecial);
    EXPECT_EQ(Ready->CompletedMove.Direction, KVRID_Left);
    // These inputs are not sets of buttons and cannot be combined with one, so each must leave the
    // completed move untouched. The quarter circle rows with +T show the same through a script, in
    // both orders.
    for (const EKVRInputAttack Named :
         {KVRIA_A, KVRIA_AA, KVRIA_Transform, KVRIA_EX, KVRIA_Super, KVRIA_Ultra})
    {
        Ready->AttackInput(Named);
        EXPECT_EQ(Ready->CompletedMove.Attack, KVRIA_MediumHeavySpecial) << "named input " << int(Named);
    }
    Processor->MarkPendingKill();
    Ready->MarkPendingKill();
}

// Pins the values that the scripts above depend on. A window of 0.25 s lets an attack through
// after 14 frames and refuses it after 20.
TEST(MotionProcessorTest, TheBaseDefaultsAndItsWindows)
{
    const UMotionProcessor* Base = GetDefault<UMotionProcessor>();
    EXPECT_TRUE(UMotionProcessor::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
    EXPECT_EQ(Base->MaxProgress, 5);
    // A processor has no direction until SetDirection is called, which is why PlayScript calls it
    // before playing anything.
    EXPECT_EQ(Base->Direction, KVRID_None);
    EXPECT_TRUE(Base->bUsesReleases);
    // Exact comparison is fine for these floats, as 0.25 and 1 have exact binary values.
    EXPECT_EQ(Base->MotionWindow(), 0.25f);
    EXPECT_EQ(GetDefault<URagingDemonProcessor>()->MotionWindow(), 1.f);
    // This is why the sequence row that ends in -H enters nothing, while a quarter circle may be
    // completed by -M.
    EXPECT_FALSE(GetDefault<URagingDemonProcessor>()->bUsesReleases);
    EXPECT_EQ(GetDefault<UChargeProcessor>()->MotionWindow(), 0.25f);
}

// EXPECT_DEATH runs its statement in a child process, so the fatal error does not end the test
// run. GoogleTest runs suites whose names end in DeathTest before the others.
TEST(MotionProcessorDeathTest, TheBasesAbstractOperationsAreFatal)
{
    // The base is abstract, so its class default object is used to reach its own versions of the
    // functions, which the concrete processors override.
    UMotionProcessor* Base = GetMutableDefault<UMotionProcessor>();
    // The expected text is a regular expression matched against the child's error output, hence
    // the escaped parentheses.
    EXPECT_DEATH(Base->CheckDirPatterns(KVRID_Down, KVRID_Right),
                 "Pure virtual not implemented \\(UMotionProcessor::CheckDirPatterns\\)");
    // The cast discards the result on purpose; the call is made only for its fatal error.
    EXPECT_DEATH((void)Base->CompletedMotionIndex(),
                 "Pure virtual not implemented \\(UMotionProcessor::CompletedMotionIndex\\)");
    EXPECT_DEATH((void)Base->GetPatternType(),
                 "Pure virtual not implemented \\(UMotionProcessor::GetPatternType\\)");
    EXPECT_DEATH((void)Base->GetPattern(), "Pure virtual not implemented \\(UMotionProcessor::GetPattern\\)");
}

// Checks what reflection exposes: the classes can be found by path, while attempts and the native
// entry points stay out of reach of content.
TEST(MotionProcessorTest, EveryProcessorClassIsRegisteredUnderTheBase)
{
    // Registered names drop the U prefix of the C++ classes.
    for (const char* Name :
         {"QuarterCircleProcessor", "ReverseQuarterCircleProcessor", "DragonPunchProcessor",
          "HalfCircleProcessor", "FullCircleProcessor", "ChargeProcessor", "RagingDemonProcessor"})
    {
        const UClass* Class =
            FindObject<UClass>(nullptr, (std::string("/Script/KelvaranMaster.") + Name).c_str());
        // Stops here when the lookup fails, as the next lines dereference the class.
        ASSERT_NE(Class, nullptr) << Name;
        // The base must be the direct parent. ReverseQuarterCircleProcessor, for one, reads the
        // same motion as QuarterCircleProcessor but does not derive from it.
        EXPECT_EQ(Class->GetSuperClass(), UMotionProcessor::StaticClass()) << Name;
        EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract)) << Name;
    }
    EXPECT_EQ(FMotionProgress::StaticStruct()->GetPathName(),
              FString("/Script/KelvaranMaster.MotionProgress"));
    // The struct itself is registered, but its fields, such as Step, StepTime and bComplete, are
    // not properties and cannot be found by name through reflection.
    EXPECT_EQ(FMotionProgress::StaticStruct()->GetOwnProperties().Num(), 0);
    // The list of attempts is a registered property, yet it must carry neither of the flags that
    // would show it in an editor or to Blueprints.
    const FProperty* Attempts = UMotionProcessor::StaticClass()->FindPropertyByName(FName("InputProgress"));
    ASSERT_NE(Attempts, nullptr);
    EXPECT_FALSE(Attempts->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
    // These belong to the fighter inputs, not to a processor. They must exist as reflected
    // functions and still not be callable from Blueprints.
    for (const char* Name : {"AttackPressed", "AttackReleased", "CheckDirPatterns"})
    {
        const UFunction* Function = UKVRFighterInputs::StaticClass()->FindFunctionByName(FName(Name));
        ASSERT_NE(Function, nullptr) << Name;
        EXPECT_FALSE(Function->HasAnyFunctionFlags(FUNC_BlueprintCallable))
            << "native callers only: " << Name;
    }
}
