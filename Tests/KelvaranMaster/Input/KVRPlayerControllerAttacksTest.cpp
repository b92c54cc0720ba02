// AKVRPlayerController: the 1/30 s attack window, double-tap dashes, the transform button and the history
// accessors, on player 1's keyboard (A Light, S Medium, D Heavy, V MediumHeavy, X Transform).
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Support/Game/HumanControllerFixture.h"

#include <map>

namespace
{
using EDir = EKVRInputDir;
using EAttack = EKVRInputAttack;

// Press and Release are separate events, so a script can keep a key down across frames by listing
// its release later or not at all.
FScriptedKey Press(const FKey& Key)
{
    return {Key, true};
}

FScriptedKey Release(const FKey& Key)
{
    return {Key, false};
}

/** Key events of one frame of a script; frames count from 1. */
struct FTimedKeys
{
    // Matched against a loop counter that runs from 1 to the script's Frames, so a row numbered 0
    // or past the end is never sent, and nothing reports it.
    int32 Frame;
    // Sent in this order ahead of the frame's single Step. The order matters: Light before EX
    // buffers Light first, and EX before Light does the reverse.
    std::vector<FScriptedKey> Keys;
};

/** A move-buffer entry: its attack, its direction and the script frame whose clock stamped it. */
struct FEntry
{
    EAttack Attack;
    EDir Direction;
    // Has to lie between 1 and the script's Frames, because ExpectBuffer looks it up with at(),
    // which throws for a frame that was not played.
    int32 Frame;
};

/** A history record of the script. */
struct FRecord
{
    EDir Direction;
    EAttack Attack;
};

// One row of a table. Results are compared once, after the last frame, so timing is checked
// through the frame each buffer entry names, not by looking at the buffer frame by frame.
struct FAttackScript
{
    const char* Name;
    std::vector<FTimedKeys> Keys;
    // Has to reach past the closing of the last window: a press in frame 4 closes its window in
    // frame 6, so that script plays 7 frames.
    int32 Frames;
    /** Newest first, as the buffer holds them. */
    std::vector<FEntry> Buffer;
    /** Oldest first. */
    std::vector<FRecord> History;
};

// Long enough for every window to close and every record to be more than 0.25 s old.
constexpr int32 FramesBetweenScripts = 30;
} // namespace

class FKVRPlayerControllerAttacksTest : public FHumanControllerTest
{
protected:
    // The base set-up has to come first, because the lines after it use GameInstance and Player1.
    void SetUp() override
    {
        FHumanControllerTest::SetUp();
        // A named value for the tables; Q stays free for each test to bind.
        GameInstance->Bindings[0].Attacks.Add(EAttack::KVRIA_EX, EKeys::E);
        Rebind();
    }

    // The controller works from maps built out of the settings, so an edit to
    // GameInstance->Bindings has no effect on key handling until this runs.
    void Rebind() { Player1->BuildBindingsFromSettings(); }

    /** Runs each script from an empty move buffer; checks the buffer and the script's history records. */
    void RunScripts(const std::vector<FAttackScript>& Scripts)
    {
        for (const FAttackScript& Script : Scripts)
        {
            SCOPED_TRACE(Script.Name);
            UKVRFighterInputs& Inputs = InputsOf(*Player1);
            // ExpectBuffer compares the whole buffer, so the previous script's entries have to go.
            // The history is not emptied; ExpectHistory leaves older records out by their time
            // instead.
            Inputs.MoveBuffer.Reset();
            std::map<int32, double> FrameTimes;
            // Follows which keys are down, so that whatever the script leaves pressed can be
            // released before the next one starts.
            TArray<FKey> Held;
            for (int32 Frame = 1; Frame <= Script.Frames; ++Frame)
            {
                for (const FTimedKeys& Timed : Script.Keys)
                {
                    // Rows that name the same frame are all sent in it, in table order.
                    if (Timed.Frame != Frame)
                    {
                        continue;
                    }
                    for (const FScriptedKey& Key : Timed.Keys)
                    {
                        KeyboardKey(Key.Key, Key.bPressed);
                        Key.bPressed ? (void)Held.AddUnique(Key.Key) : (void)Held.Remove(Key.Key);
                    }
                }
                Step();
                // Read after Step, so it is the clock that stamped whatever this frame made, and
                // an entry's Time can be compared with it exactly.
                FrameTimes[Frame] = FPlatformTime::Seconds();
            }
            ExpectBuffer(Inputs.MoveBuffer, Script.Buffer, FrameTimes);
            // Frame 1's clock is the lower limit for this script's records. Frames has to be at
            // least 1, since operator[] would otherwise insert 0.0 for frame 1 and let older
            // records through.
            ExpectHistory(FrameTimes[1], Script.History);
            for (const FKey& Key : Held)
            {
                KeyboardKey(Key, false);
            }
            Step(FramesBetweenScripts);
        }
    }

    // The count is asserted first because it guards the indexing into Expected. ASSERT_EQ returns
    // from this helper only, so after a wrong count RunScripts still checks the history and plays
    // the remaining scripts.
    static void ExpectBuffer(const TArray<FKVRInputMove>& Buffer, const std::vector<FEntry>& Expected,
                             const std::map<int32, double>& FrameTimes)
    {
        ASSERT_EQ(Buffer.Num(), static_cast<int32>(Expected.size()));
        for (int32 Index = 0; Index < Buffer.Num(); ++Index)
        {
            const FEntry& Entry = Expected[static_cast<size_t>(Index)];
            EXPECT_EQ(static_cast<int>(Buffer[Index].Attack), static_cast<int>(Entry.Attack))
                << "entry " << Index;
            EXPECT_EQ(static_cast<int>(Buffer[Index].Direction), static_cast<int>(Entry.Direction))
                << "entry " << Index;
            // Entries made by the attack window carry no motion pattern, so a motion completed by
            // accident in a script would show up here.
            EXPECT_EQ(Buffer[Index].PatternType, EKVRPatternType::KVRPT_None) << "entry " << Index;
            EXPECT_EQ(Buffer[Index].DirPattern, EKVRDirPattern::KVRDP_None) << "entry " << Index;
            EXPECT_EQ(Buffer[Index].Time, FrameTimes.at(Entry.Frame)) << "entry " << Index;
        }
    }

    // Copies the records made since the given time, keeping the buffer's oldest-first order, and
    // compares them one by one with the table.
    void ExpectHistory(double Since, const std::vector<FRecord>& Expected) const
    {
        std::vector<FKVRInput> Records;
        for (const FKVRInput& Record : Player1->InputBuffer)
        {
            // The comparison includes equality because a record made in frame 1 carries exactly
            // that frame's clock.
            if (Record.Time >= Since)
            {
                Records.push_back(Record);
            }
        }
        ASSERT_EQ(Records.size(), Expected.size());
        for (size_t Index = 0; Index < Records.size(); ++Index)
        {
            EXPECT_EQ(static_cast<int>(Records[Index].Direction), static_cast<int>(Expected[Index].Direction))
                << "record " << Index;
            EXPECT_EQ(static_cast<int>(Records[Index].Attack), static_cast<int>(Expected[Index].Attack))
                << "record " << Index;
        }
    }
};

// A window opened in frame 1 closes in frame 3: its timer has counted exactly 1/30 s after frame 2 and fires
// only once that is exceeded.
TEST_F(FKVRPlayerControllerAttacksTest, PressesWithinTheWindowMakeOneEntry)
{
    const FKey A = EKeys::A, S = EKeys::S, V = EKeys::V;
    // In the first script Medium joins without restarting the timer: the entry is stamped in frame
    // 3, not 4. In the transform script Medium finds Transform as the newest record and cannot
    // join Light, so Light is pushed in frame 2 and a new window runs from there to frame 4.
    RunScripts({
        {"Light then Medium one frame later",
         {{1, {Press(A)}}, {2, {Press(S)}}},
         4,
         {{EAttack::KVRIA_LightMedium, EDir::KVRID_None, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_LightMedium}}},
        {"Light and Medium in one frame",
         {{1, {Press(A), Press(S)}}},
         4,
         {{EAttack::KVRIA_LightMedium, EDir::KVRID_None, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_LightMedium}}},
        {"a MediumHeavy key is a plain set and joins a Light press",
         {{1, {Press(V)}}, {2, {Press(A)}}},
         4,
         {{EAttack::KVRIA_LightMediumHeavy, EDir::KVRID_None, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_LightMediumHeavy}}},
        {"Light then Medium three frames later: two windows",
         {{1, {Press(A)}}, {4, {Press(S)}}},
         7,
         {{EAttack::KVRIA_Medium, EDir::KVRID_None, 6}, {EAttack::KVRIA_Light, EDir::KVRID_None, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_Light}, {EDir::KVRID_None, EAttack::KVRIA_Medium}}},
        {"a press that starts a new record pushes the open window's entry first",
         {{1, {Press(A)}}, {3, {Press(S)}}},
         6,
         {{EAttack::KVRIA_Medium, EDir::KVRID_None, 5}, {EAttack::KVRIA_Light, EDir::KVRID_None, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_Light}, {EDir::KVRID_None, EAttack::KVRIA_Medium}}},
        {"the transform button breaks the merge and loses no press",
         {{1, {Press(A), Press(EKeys::X)}}, {2, {Press(S)}}, {3, {Release(EKeys::X)}}},
         5,
         {{EAttack::KVRIA_Medium, EDir::KVRID_None, 4}, {EAttack::KVRIA_Light, EDir::KVRID_None, 2}},
         {{EDir::KVRID_None, EAttack::KVRIA_Light},
          {EDir::KVRID_None, EAttack::KVRIA_Transform},
          {EDir::KVRID_None, EAttack::KVRIA_Medium}}},
    });
}

// The history record and the buffer entry take their directions at different moments: the record
// when the press arrives, the entry when the window closes. In the second script the Light record
// therefore says None while the entry says Down.
TEST_F(FKVRPlayerControllerAttacksTest, TheEntryTakesTheDirectionHeldWhenTheWindowCloses)
{
    const FKey A = EKeys::A, Right = EKeys::Right, Down = EKeys::Down;
    // An attack one frame after Right is written into Right's record, leaving a single record.
    // Three frames after, as in the last script, it starts a record of its own with direction
    // None.
    RunScripts({
        {"a direction record joins the next attack press",
         {{1, {Press(Right)}}, {2, {Press(A)}}},
         5,
         {{EAttack::KVRIA_Light, EDir::KVRID_Right, 4}},
         {{EDir::KVRID_Right, EAttack::KVRIA_Light}}},
        {"Down pressed inside the window",
         {{1, {Press(A)}}, {2, {Press(Down)}}},
         4,
         {{EAttack::KVRIA_Light, EDir::KVRID_Down, 3}},
         {{EDir::KVRID_None, EAttack::KVRIA_Light}, {EDir::KVRID_Down, EAttack::KVRIA_None}}},
        {"Right released inside the window",
         {{1, {Press(Right)}}, {4, {Press(A)}}, {5, {Release(Right)}}},
         7,
         {{EAttack::KVRIA_Light, EDir::KVRID_None, 6}},
         {{EDir::KVRID_Right, EAttack::KVRIA_None}, {EDir::KVRID_None, EAttack::KVRIA_Light}}},
    });
}

TEST_F(FKVRPlayerControllerAttacksTest, NamedValuesAreNeverCombinedAndANoneKeyDoesNothing)
{
    // Gives the None value a real key, so that the last script presses a key that is bound but
    // stands for no button.
    GameInstance->Bindings[0].Attacks.Add(EAttack::KVRIA_None, EKeys::Q);
    Rebind();
    const FKey A = EKeys::A, E = EKeys::E, Q = EKeys::Q;
    // The second press cannot merge, so it pushes the first at once, stamped in frame 1, and its
    // own window closes in frame 3. The buffer lists the newest first, which puts the second press
    // at the top.
    RunScripts({
        {"Light then EX in one frame",
         {{1, {Press(A), Press(E)}}},
         4,
         {{EAttack::KVRIA_EX, EDir::KVRID_None, 3}, {EAttack::KVRIA_Light, EDir::KVRID_None, 1}},
         {{EDir::KVRID_None, EAttack::KVRIA_Light}, {EDir::KVRID_None, EAttack::KVRIA_EX}}},
        {"EX then Light in one frame",
         {{1, {Press(E), Press(A)}}},
         4,
         {{EAttack::KVRIA_Light, EDir::KVRID_None, 3}, {EAttack::KVRIA_EX, EDir::KVRID_None, 1}},
         {{EDir::KVRID_None, EAttack::KVRIA_EX}, {EDir::KVRID_None, EAttack::KVRIA_Light}}},
        {"a key bound to None", {{1, {Press(Q)}}}, 4, {}, {}},
    });
    // A None key must not open a window, and the releases after each script must have taken their
    // buttons out of the attack state again.
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Player1->AttackTimer));
    EXPECT_EQ(InputsOf(*Player1).AttackState, EAttack::KVRIA_None);
}

// AttackState follows the buttons that are down now, while PendingInput collects what was pressed
// since the window opened. Releasing Light therefore changes the first and not the second.
TEST_F(FKVRPlayerControllerAttacksTest, AttackKeysPressAndReleaseTheFighterInputsButtons)
{
    KeyboardFrame({Press(EKeys::A), Press(EKeys::D)});
    EXPECT_EQ(InputsOf(*Player1).AttackState, EAttack::KVRIA_LightHeavy);
    KeyboardFrame({Release(EKeys::A)});
    EXPECT_EQ(InputsOf(*Player1).AttackState, EAttack::KVRIA_Heavy);
    // Releases make no record and leave the waiting input alone.
    EXPECT_TRUE(RecordsThisFrame(*Player1).empty());
    // Only the second frame of the window has passed. It closes in the third, so another Step
    // before this line would find the input already pushed.
    EXPECT_EQ(Player1->PendingInput.Attack, EAttack::KVRIA_LightHeavy);
}

// A double tap that completes inside an open window empties the window: its entry keeps only the direction.
TEST_F(FKVRPlayerControllerAttacksTest, ADashInsideTheWindowLeavesTheEntryWithoutAttack)
{
    const FKey A = EKeys::A, Right = EKeys::Right, Left = EKeys::Left;
    // The window opens with Light in frame 2 and closes in frame 4. The second Right in frame 3
    // completes the dash and empties the attack, so the entry has None with Right. Left in that
    // place is no second tap, and Light survives.
    RunScripts({
        {"Right, release and Light, Right: a dash",
         {{1, {Press(Right)}}, {2, {Release(Right), Press(A)}}, {3, {Press(Right)}}},
         5,
         {{EAttack::KVRIA_None, EDir::KVRID_Right, 4}},
         {{EDir::KVRID_Right, EAttack::KVRIA_Light}, {EDir::KVRID_Right, EAttack::KVRIA_None}}},
        {"Right, release and Light, Left: no dash",
         {{1, {Press(Right)}}, {2, {Release(Right), Press(A)}}, {3, {Press(Left)}}},
         5,
         {{EAttack::KVRIA_Light, EDir::KVRID_Left, 4}},
         {{EDir::KVRID_Right, EAttack::KVRIA_Light}, {EDir::KVRID_Left, EAttack::KVRIA_None}}},
    });
}

// Two attack records share no direction: a release that finds them newest makes no dash toward None.
TEST_F(FKVRPlayerControllerAttacksTest, TwoRecordsWithoutDirectionNeverMakeADash)
{
    const FKey A = EKeys::A, S = EKeys::S, D = EKeys::D, Left = EKeys::Left, Right = EKeys::Right;
    // When Right is released in frame 12 the two newest records are Medium and Heavy, both with
    // direction None. Were that taken as a double tap, the waiting Heavy would be emptied and the
    // entry of frame 14 would hold None.
    RunScripts({
        {"Left and Right held, Light, Medium, then releases around a Heavy press",
         {{1, {Press(Left), Press(Right)}},
          {4, {Press(A)}},
          {8, {Press(S)}},
          {11, {Release(Left)}},
          {12, {Press(D), Release(Right)}}},
         15,
         {{EAttack::KVRIA_Heavy, EDir::KVRID_None, 14},
          {EAttack::KVRIA_Medium, EDir::KVRID_Right, 10},
          {EAttack::KVRIA_Light, EDir::KVRID_Right, 6}},
         {{EDir::KVRID_Left, EAttack::KVRIA_None},
          {EDir::KVRID_Right, EAttack::KVRIA_None},
          {EDir::KVRID_None, EAttack::KVRIA_Light},
          {EDir::KVRID_None, EAttack::KVRIA_Medium},
          {EDir::KVRID_None, EAttack::KVRIA_Heavy}}},
    });
}

// Every direction step moves the tap counter; a dash (or a gap of more than 0.25 s between the two newest
// records) empties the waiting input, which each frame here starts holding Heavy.
TEST_F(FKVRPlayerControllerAttacksTest, DoubleTapsStepTheCounterAndDash)
{
    struct FTap
    {
        // Rows have to be in rising order, since the loop only steps forward; a row numbered too
        // low would simply be played on the next frame.
        int32 Frame;
        std::vector<FScriptedKey> Keys;
        int32 ExpectedCount;
        // Tells a dash from a mere return to zero: Left after Right also brings the counter to 0
        // but leaves Heavy waiting.
        bool bExpectCleared;
    };
    struct FTapScript
    {
        const char* Name;
        std::vector<FTap> Taps;
    };
    const FKey Right = EKeys::Right, Left = EKeys::Left, Down = EKeys::Down;
    // In the first script the release in frame 3 still empties the input, because releases make no
    // record and the two newest are still the old one and Right. The press in frame 5 puts two
    // records 4 frames apart, so from then on only a dash empties it.
    const std::vector<FTapScript> Scripts = {
        {"holding never dashes; a second press dashes, and a third quick tap a second time",
         {{1, {Press(Right)}, 1, true},
          {2, {}, 1, false},
          {3, {Release(Right)}, 1, true},
          {5, {Press(Right)}, 0, true},
          {7, {Release(Right)}, 1, false},
          {9, {Press(Right)}, 0, true}}},
        {"another direction on the second press",
         {{1, {Press(Right)}, 1, true}, {3, {Release(Right)}, 1, true}, {5, {Press(Left)}, 0, false}}},
        {"taps just after a record of another direction dash on the second release",
         {{1, {Press(Down)}, 1, true},
          {2, {Release(Down)}, 1, true},
          {4, {Press(Left)}, 0, false},
          {6, {Press(Right)}, 1, false},
          {8, {Release(Right)}, 0, false},
          {10, {Press(Right)}, 1, false},
          {12, {Release(Right)}, 0, true}}},
        {"a second press 14 frames after the first still dashes",
         {{1, {Press(Right)}, 1, true}, {2, {Release(Right)}, 1, true}, {15, {Press(Right)}, 0, true}}},
        {"15 frames are more than 0.25 s: the tap starts over",
         {{1, {Press(Right)}, 1, true}, {2, {Release(Right)}, 1, true}, {16, {Press(Right)}, 1, true}}},
    };
    for (const FTapScript& Script : Scripts)
    {
        SCOPED_TRACE(Script.Name);
        TArray<FKey> Held;
        int32 Frame = 0;
        for (const FTap& Tap : Script.Taps)
        {
            // Stops one frame short, because the row's own Step below is the frame it names: from
            // frame 3 to a row for 5, one empty Step runs here.
            while (Frame + 1 < Tap.Frame)
            {
                Step();
                ++Frame;
            }
            for (const FScriptedKey& Key : Tap.Keys)
            {
                KeyboardKey(Key.Key, Key.bPressed);
                Key.bPressed ? (void)Held.AddUnique(Key.Key) : (void)Held.Remove(Key.Key);
            }
            // Set after the key events and before Step, which is when the handlers run, so a value
            // emptied by them is seen below. No attack key is pressed in this test, so no window
            // pushes this Heavy.
            Player1->PendingInput.Attack = EAttack::KVRIA_Heavy;
            Step();
            ++Frame;
            EXPECT_EQ(Player1->DashTapCount, Tap.ExpectedCount) << "frame " << Tap.Frame;
            EXPECT_EQ(Player1->PendingInput.Attack == EAttack::KVRIA_None, Tap.bExpectCleared)
                << "frame " << Tap.Frame;
        }
        for (const FKey& Key : Held)
        {
            KeyboardKey(Key, false);
        }
        // The gap makes the first press of the next script start afresh, which is why each
        // script's first row expects the count 1 and an emptied input.
        Step(FramesBetweenScripts);
    }
}

TEST_F(FKVRPlayerControllerAttacksTest, TheTransformButtonReachesTheFighterAndOnlyTheHistory)
{
    KeyboardFrame({Press(EKeys::X)});
    EXPECT_EQ(Fighter1->TransformPressCount, 1);
    // The fighter hears the press before the record is made.
    EXPECT_EQ(Fighter1->NewestAttackAtTransformPress, EAttack::KVRIA_None);
    const std::vector<FKVRInput> Records = RecordsThisFrame(*Player1);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Direction, EDir::KVRID_None);
    EXPECT_EQ(Records[0].Attack, EAttack::KVRIA_Transform);
    KeyboardFrame({Release(EKeys::X)});
    EXPECT_EQ(Fighter1->TransformReleaseCount, 1);
    EXPECT_TRUE(RecordsThisFrame(*Player1).empty());
    // Four frames outlast a window, so an entry made from the transform press would be in the
    // buffer by now.
    Step(4);
    EXPECT_TRUE(InputsOf(*Player1).MoveBuffer.IsEmpty());
    EXPECT_EQ(InputsOf(*Player1).AttackState, EAttack::KVRIA_None);
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Player1->AttackTimer));

    // Player 2's gamepad has its own transform button.
    GamepadButton(EKeys::Gamepad_RightShoulder, true);
    Step();
    GamepadButton(EKeys::Gamepad_RightShoulder, false);
    Step();
    EXPECT_EQ(Fighter2->TransformPressCount, 1);
    EXPECT_EQ(Fighter2->TransformReleaseCount, 1);
}

TEST_F(FKVRPlayerControllerAttacksTest, TheHistoryKeepsThirtyTwoEntriesNewestLast)
{
    const int32 Size = AKVRPlayerController::DefaultInputBufferLength;
    // The history has its full length before any key is pressed, and the forty taps below do not
    // change it.
    EXPECT_EQ(Player1->GetInputBufferSize(), Size);
    // The indexes just outside both ends give an empty record with time 0.
    for (int32 Element : {-1, Size})
    {
        const FKVRInput Empty = Player1->GetInputBufferElement(Element);
        EXPECT_EQ(Empty.Direction, EDir::KVRID_None) << Element;
        EXPECT_EQ(Empty.Attack, EAttack::KVRIA_None) << Element;
        EXPECT_EQ(Empty.Time, 0.0) << Element;
    }
    // Forty taps, each press a record: the oldest eight fall out.
    std::vector<double> PressTimes;
    for (int32 Tap = 0; Tap < 40; ++Tap)
    {
        KeyboardFrame({Press(EKeys::Left)});
        PressTimes.push_back(FPlatformTime::Seconds());
        // Releases make no record, so forty taps are forty records and not eighty.
        KeyboardFrame({Release(EKeys::Left)});
    }
    EXPECT_EQ(Player1->GetInputBufferSize(), Size);
    for (int32 Element = 0; Element < Size; ++Element)
    {
        const FKVRInput Record = Player1->GetInputBufferElement(Element);
        EXPECT_EQ(Record.Direction, EDir::KVRID_Left) << Element;
        // With 40 presses and 32 places, element 0 is press 8 counted from zero and element 31 is
        // press 39, the newest.
        EXPECT_EQ(Record.Time, PressTimes[static_cast<size_t>(40 - Size + Element)]) << Element;
    }
}
