// AKVRPlayerController: held keys and the stick against the d-pad state and the input history, the key
// maps, the axes' calls on the fighter, and possession.
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "KelvaranMaster/KVRPawnState.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"
#include "Support/Game/HumanControllerFixture.h"

namespace
{
using EDir = EKVRInputDir;

FScriptedKey Press(const FKey& Key)
{
    return {Key, true};
}

FScriptedKey Release(const FKey& Key)
{
    return {Key, false};
}

/** Directions as numbers, so that a failure prints them. */
std::vector<int> AsNumbers(const std::vector<EDir>& Directions)
{
    std::vector<int> Numbers;
    for (EDir Direction : Directions)
    {
        Numbers.push_back(static_cast<int>(Direction));
    }
    return Numbers;
}

// Keeps the order of the records and drops their attacks and times, so that the result can be
// compared directly with AsNumbers.
std::vector<int> RecordedDirections(const std::vector<FKVRInput>& Records)
{
    std::vector<int> Numbers;
    for (const FKVRInput& Record : Records)
    {
        Numbers.push_back(static_cast<int>(Record.Direction));
    }
    return Numbers;
}

// A key pressed twice is listed once, and releasing one that is not listed changes nothing, so the
// list holds each key to release a single time.
void TrackHeld(TArray<FKey>& Held, const FScriptedKey& Event)
{
    if (Event.bPressed)
    {
        Held.AddUnique(Event.Key);
    }
    else
    {
        Held.Remove(Event.Key);
    }
}

// Compares every field of every record. The times matter most: the history keeps a fixed length,
// so a new record pushes out the oldest and the length alone would not show it.
bool SameHistory(const TArray<FKVRInput>& A, const TArray<FKVRInput>& B)
{
    // Also keeps the loop below from reading past the end of the shorter history.
    if (A.Num() != B.Num())
    {
        return false;
    }
    for (int32 Index = 0; Index < A.Num(); ++Index)
    {
        if (A[Index].Direction != B[Index].Direction || A[Index].Attack != B[Index].Attack ||
            A[Index].Time != B[Index].Time)
        {
            return false;
        }
    }
    return true;
}

/** One frame of a keyboard script: its key events, the d-pad after it and the direction records it made. */
struct FKeyFrame
{
    // Handled in this order within one frame, and each event can make its own record: Left then Up
    // records Left and then UpLeft.
    std::vector<FScriptedKey> Keys;
    EDir DPad;
    // An empty list is a check too: the frame must make no direction record.
    std::vector<EDir> Records;
};

struct FKeyScript
{
    const char* Name;
    // Failures name a frame by its index here, counted from 0, unlike the times in the attack
    // scripts.
    std::vector<FKeyFrame> Frames;
};

/** One frame of a gamepad script: button events, the stick position, the d-pad after it and the records. */
struct FPadFrame
{
    std::vector<FScriptedKey> Buttons;
    // The position is set anew in each frame, so a stick that stays tilted has to repeat its
    // values in every row.
    float StickX;
    // Positive is up: 1 on both axes is UpRight.
    float StickY;
    EDir DPad;
    std::vector<EDir> Records;
};

struct FPadScript
{
    const char* Name;
    std::vector<FPadFrame> Frames;
};

// Gaps of this many frames between scripts leave no record close to the next script's first one.
constexpr int32 FramesBetweenScripts = 30;
} // namespace

class FKVRPlayerControllerDirectionsTest : public FHumanControllerTest
{
protected:
    /** Runs the keyboard scripts on player 1, each from no key held, releasing what a script leaves held. */
    void RunKeyScripts(const std::vector<FKeyScript>& Scripts)
    {
        for (const FKeyScript& Script : Scripts)
        {
            SCOPED_TRACE(Script.Name);
            // Each script assumes a released start. ASSERT_EQ leaves this helper only, so the
            // scripts after a bad one are skipped while the test body goes on.
            ASSERT_EQ(InputsOf(*Player1).DPadState, EDir::KVRID_None);
            TArray<FKey> Held;
            for (size_t Index = 0; Index < Script.Frames.size(); ++Index)
            {
                const FKeyFrame& Frame = Script.Frames[Index];
                for (const FScriptedKey& Key : Frame.Keys)
                {
                    // Noted before the frame is played, so that the releases after the script
                    // cover every key still down.
                    TrackHeld(Held, Key);
                }
                KeyboardFrame(Frame.Keys);
                EXPECT_EQ(static_cast<int>(InputsOf(*Player1).DPadState), static_cast<int>(Frame.DPad))
                    << "frame " << Index;
                // Compared as whole lists, so an extra record, a missing one or a wrong order each
                // fail.
                EXPECT_EQ(RecordedDirections(RecordsThisFrame(*Player1)), AsNumbers(Frame.Records))
                    << "frame " << Index;
            }
            for (const FKey& Key : Held)
            {
                KeyboardKey(Key, false);
            }
            // Steps the releases through as well, so the next script's check for an empty d-pad
            // state finds them handled.
            Step(FramesBetweenScripts);
        }
    }

    /** Runs the gamepad scripts on player 2, each from a released pad and a centred stick. */
    void RunPadScripts(const std::vector<FPadScript>& Scripts)
    {
        for (const FPadScript& Script : Scripts)
        {
            SCOPED_TRACE(Script.Name);
            ASSERT_EQ(InputsOf(*Player2).DPadState, EDir::KVRID_None);
            TArray<FKey> Held;
            for (size_t Index = 0; Index < Script.Frames.size(); ++Index)
            {
                const FPadFrame& Frame = Script.Frames[Index];
                for (const FScriptedKey& Button : Frame.Buttons)
                {
                    GamepadButton(Button.Key, Button.bPressed);
                    TrackHeld(Held, Button);
                }
                // The buttons and the stick are both set before the one Step, so a row is a single
                // frame even when it has both.
                Stick(Frame.StickX, Frame.StickY);
                Step();
                EXPECT_EQ(static_cast<int>(InputsOf(*Player2).DPadState), static_cast<int>(Frame.DPad))
                    << "frame " << Index;
                EXPECT_EQ(RecordedDirections(RecordsThisFrame(*Player2)), AsNumbers(Frame.Records))
                    << "frame " << Index;
            }
            for (const FKey& Button : Held)
            {
                GamepadButton(Button, false);
            }
            // Held follows buttons only, so the stick has to be centred separately.
            Stick(0.f, 0.f);
            Step(FramesBetweenScripts);
        }
    }
};

TEST_F(FKVRPlayerControllerDirectionsTest, HeldKeysMakeTheDPadStateAndItsRecords)
{
    const FKey Up = EKeys::Up, Down = EKeys::Down, Left = EKeys::Left, Right = EKeys::Right;
    // In the two-key script the second row releases Left first, which leaves Up and records it;
    // releasing Up then gives None, which makes no record. The frame thus ends at None with one
    // record, Up.
    RunKeyScripts({
        {"one key, pressed and released",
         {{{Press(Right)}, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{Release(Right)}, EDir::KVRID_None, {}}}},
        {"Right then Down is DownRight, recorded once; releasing Right gives Down",
         {{{Press(Right)}, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{Press(Down)}, EDir::KVRID_DownRight, {EDir::KVRID_DownRight}},
          {{}, EDir::KVRID_DownRight, {}},
          {{Release(Right)}, EDir::KVRID_Down, {EDir::KVRID_Down}},
          {{Release(Down)}, EDir::KVRID_None, {}}}},
        {"Down then Right is DownRight; releasing Down gives Right",
         {{{Press(Down)}, EDir::KVRID_Down, {EDir::KVRID_Down}},
          {{Press(Right)}, EDir::KVRID_DownRight, {EDir::KVRID_DownRight}},
          {{Release(Down)}, EDir::KVRID_Right, {EDir::KVRID_Right}}}},
        {"Right then Up is UpRight; releasing Up gives Right",
         {{{Press(Right)}, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{Press(Up)}, EDir::KVRID_UpRight, {EDir::KVRID_UpRight}},
          {{Release(Up)}, EDir::KVRID_Right, {EDir::KVRID_Right}}}},
        {"Up then Left is UpLeft; releasing Up gives Left",
         {{{Press(Up)}, EDir::KVRID_Up, {EDir::KVRID_Up}},
          {{Press(Left)}, EDir::KVRID_UpLeft, {EDir::KVRID_UpLeft}},
          {{Release(Up)}, EDir::KVRID_Left, {EDir::KVRID_Left}}}},
        {"Left then Down is DownLeft; releasing Left gives Down",
         {{{Press(Left)}, EDir::KVRID_Left, {EDir::KVRID_Left}},
          {{Press(Down)}, EDir::KVRID_DownLeft, {EDir::KVRID_DownLeft}},
          {{Release(Left)}, EDir::KVRID_Down, {EDir::KVRID_Down}}}},
        {"two keys in one frame record the cardinal, then the diagonal",
         {{{Press(Left), Press(Up)}, EDir::KVRID_UpLeft, {EDir::KVRID_Left, EDir::KVRID_UpLeft}},
          {{Release(Left), Release(Up)}, EDir::KVRID_None, {EDir::KVRID_Up}}}},
        {"with Up and Down held, Right gives DownRight: the anticlockwise key wins",
         {{{Press(Up)}, EDir::KVRID_Up, {EDir::KVRID_Up}},
          {{Press(Down)}, EDir::KVRID_Down, {EDir::KVRID_Down}},
          {{Press(Right)}, EDir::KVRID_DownRight, {EDir::KVRID_DownRight}},
          {{Release(Right)}, EDir::KVRID_Down, {EDir::KVRID_Down}}}},
    });
}

// A release looks only at the neighbours still held and at the d-pad, never at the released key itself.
TEST_F(FKVRPlayerControllerDirectionsTest, AReleaseIgnoresItsOwnDirection)
{
    const FKey Up = EKeys::Up, Left = EKeys::Left, Right = EKeys::Right;
    // Right's neighbours are Up and Down. In the first script neither is held, so the release
    // gives None, and the empty frame after it shows that the d-pad is not worked out again from
    // the held Left. In the second Up is held and the d-pad is at UpLeft, so it moves on to Left
    // although Up is still down.
    RunKeyScripts({
        {"releasing Right with only Left held clears the d-pad although Left is held",
         {{{Press(Left)}, EDir::KVRID_Left, {EDir::KVRID_Left}},
          {{Press(Right)}, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{Release(Right)}, EDir::KVRID_None, {}},
          {{}, EDir::KVRID_None, {}}}},
        {"releasing Right from UpLeft steps the d-pad on to Left",
         {{{Press(Up)}, EDir::KVRID_Up, {EDir::KVRID_Up}},
          {{Press(Right)}, EDir::KVRID_UpRight, {EDir::KVRID_UpRight}},
          {{Press(Left)}, EDir::KVRID_UpLeft, {EDir::KVRID_UpLeft}},
          {{Release(Right)}, EDir::KVRID_Left, {EDir::KVRID_Left}}}},
    });
}

TEST_F(FKVRPlayerControllerDirectionsTest, TheStickMakesDiagonalsFromItsOwnDirectionKeys)
{
    const FKey PadRight = EKeys::Gamepad_DPad_Right, PadUp = EKeys::Gamepad_DPad_Up;
    // A stick diagonal reached in one frame makes a single record, where two keys make two. The
    // last two scripts differ in the same way: a stick cardinal equal to the d-pad's direction is
    // recorded again, a diagonal is not.
    RunPadScripts({
        {"full right and back",
         {{{}, 1.f, 0.f, EDir::KVRID_Right, {EDir::KVRID_Right}}, {{}, 0.f, 0.f, EDir::KVRID_None, {}}}},
        {"up-right in one frame, then up, then centre",
         {{{}, 1.f, 1.f, EDir::KVRID_UpRight, {EDir::KVRID_UpRight}},
          {{}, 0.f, 1.f, EDir::KVRID_Up, {EDir::KVRID_Up}},
          {{}, 0.f, 0.f, EDir::KVRID_None, {}}}},
        {"down-left in one frame, then left",
         {{{}, -1.f, -1.f, EDir::KVRID_DownLeft, {EDir::KVRID_DownLeft}},
          {{}, -1.f, 0.f, EDir::KVRID_Left, {EDir::KVRID_Left}},
          {{}, 0.f, 0.f, EDir::KVRID_None, {}}}},
        {"down-right in one frame, then centre in one frame",
         {{{}, 1.f, -1.f, EDir::KVRID_DownRight, {EDir::KVRID_DownRight}},
          {{}, 0.f, 0.f, EDir::KVRID_None, {}}}},
        {"full right to full left within one frame changes nothing",
         {{{}, 1.f, 0.f, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{}, -1.f, 0.f, EDir::KVRID_Right, {}},
          {{}, 0.f, 0.f, EDir::KVRID_None, {}}}},
        {"inside the dead zone the stick is at rest", {{{}, 0.2f, -0.2f, EDir::KVRID_None, {}}}},
        {"the stick pressed toward the d-pad's direction records it again",
         {{{Press(PadRight)}, 0.f, 0.f, EDir::KVRID_Right, {EDir::KVRID_Right}},
          {{}, 1.f, 0.f, EDir::KVRID_Right, {EDir::KVRID_Right}}}},
        {"a stick diagonal equal to the d-pad's records nothing",
         {{{Press(PadRight), Press(PadUp)},
           0.f,
           0.f,
           EDir::KVRID_UpRight,
           {EDir::KVRID_Right, EDir::KVRID_UpRight}},
          {{}, 1.f, 1.f, EDir::KVRID_UpRight, {}}}},
    });
}

// The d-pad cleared by a release while the stick is held up-right: letting the stick's X go must not invent
// a Right that no key or stick points to.
TEST_F(FKVRPlayerControllerDirectionsTest, AStickReleaseFromAClearedDPadGivesNoDirection)
{
    const FKey PadLeft = EKeys::Gamepad_DPad_Left;
    // The tapped Left gives Left and not UpLeft, so the stick's up does not count as a held
    // neighbour of the d-pad key. Its release clears the d-pad with the stick still tilted, and
    // letting X go then makes one record whose direction is None, where an ordinary release to
    // None makes no record.
    RunPadScripts({
        {"stick up-right, d-pad Left tapped, stick to straight up",
         {{{}, 1.f, 1.f, EDir::KVRID_UpRight, {EDir::KVRID_UpRight}},
          {{Press(PadLeft)}, 1.f, 1.f, EDir::KVRID_Left, {EDir::KVRID_Left}},
          {{Release(PadLeft)}, 1.f, 1.f, EDir::KVRID_None, {}},
          {{}, 0.f, 1.f, EDir::KVRID_None, {EDir::KVRID_None}}}},
    });
}

TEST_F(FKVRPlayerControllerDirectionsTest, ACardinalKeyNeedsBothNeighboursBound)
{
    // Without an Up key, Right and Left have an unbound neighbour; Down's neighbours are both bound.
    GameInstance->Bindings[0].Directions.Remove(EDir::KVRID_Up);
    // Player 2's set loses Up as well, so the stick script below shows that the stick does not
    // depend on these bindings.
    GameInstance->Bindings[1].Directions.Remove(EDir::KVRID_Up);
    // The maps in use were built earlier, so both controllers have to rebuild them before the
    // removal counts.
    Player1->BuildBindingsFromSettings();
    Player2->BuildBindingsFromSettings();
    const FKey Down = EKeys::Down, Left = EKeys::Left, Right = EKeys::Right;
    // Up is a neighbour of both Right and Left, which is why removing one key silences two others.
    RunKeyScripts({
        {"Right and Left do nothing",
         {{{Press(Right)}, EDir::KVRID_None, {}}, {{Press(Left)}, EDir::KVRID_None, {}}}},
        {"Down still works", {{{Press(Down)}, EDir::KVRID_Down, {EDir::KVRID_Down}}}},
    });
    RunPadScripts({
        {"the stick keeps its own keys", {{{}, 1.f, 0.f, EDir::KVRID_Right, {EDir::KVRID_Right}}}},
    });
}

TEST_F(FKVRPlayerControllerDirectionsTest, AKeyBoundToADiagonalDoesNothingAndADirectionKeyIsNeverAnAttack)
{
    // Keys stand for the four cardinals, and a diagonal comes from two of them or from the stick.
    // This binding is accepted but has no effect.
    GameInstance->Bindings[0].Directions.Add(EDir::KVRID_UpRight, EKeys::Q);
    // Right is now both a direction and an attack key. The direction is looked for first, so the
    // press below makes one direction record, opens no window and holds no button.
    GameInstance->Bindings[0].Attacks.Add(EKVRInputAttack::KVRIA_Light, EKeys::Right);
    Player1->BuildBindingsFromSettings();
    KeyboardFrame({Press(EKeys::Q)});
    EXPECT_EQ(InputsOf(*Player1).DPadState, EDir::KVRID_None);
    EXPECT_TRUE(RecordsThisFrame(*Player1).empty());
    KeyboardFrame({Press(EKeys::Right)});
    const std::vector<FKVRInput> Records = RecordsThisFrame(*Player1);
    ASSERT_EQ(Records.size(), 1u);
    EXPECT_EQ(Records[0].Direction, EDir::KVRID_Right);
    EXPECT_EQ(Records[0].Attack, EKVRInputAttack::KVRIA_None);
    // Checked apart from the record, since an attack could reach the waiting input or the button
    // state without showing in the history.
    EXPECT_EQ(Player1->PendingInput.Attack, EKVRInputAttack::KVRIA_None);
    EXPECT_EQ(InputsOf(*Player1).AttackState, EKVRInputAttack::KVRIA_None);
}

TEST_F(FKVRPlayerControllerDirectionsTest, BindingsAreCopiedFromTheSetOfTheControllerId)
{
    const UKVRGameInstance& Settings = *GameInstance;
    EXPECT_EQ(Player1->DirectionBindings, Settings.Bindings[0].Directions);
    EXPECT_EQ(Player1->AttackBindings, Settings.Bindings[0].Attacks);
    EXPECT_EQ(Player2->DirectionBindings, Settings.Bindings[1].Directions);
    EXPECT_EQ(Player2->AttackBindings, Settings.Bindings[1].Attacks);
    // Find gives a null pointer for a key that is not in the map, so this has to hold before the
    // next line reads through it.
    ASSERT_NE(Player2->AttackByKey.Find(EKeys::Gamepad_RightShoulder), nullptr);
    EXPECT_EQ(*Player2->AttackByKey.Find(EKeys::Gamepad_RightShoulder), EKVRInputAttack::KVRIA_Transform);

    // One key bound to two directions belongs to the one added last (Right comes after Up).
    GameInstance->Bindings[0].Directions.Add(EDir::KVRID_Up, EKeys::Right);
    Player1->BuildBindingsFromSettings();
    ASSERT_NE(Player1->DirectionByKey.Find(EKeys::Right), nullptr);
    EXPECT_EQ(*Player1->DirectionByKey.Find(EKeys::Right), EDir::KVRID_Right);
    // The key that used to mean Up is gone, which shows that the map is built anew and not merely
    // added to.
    EXPECT_EQ(Player1->DirectionByKey.Find(EKeys::Up), nullptr);

    // Without a set for the id the maps stay as they were.
    const TMap<EDir, FKey> Before = Player1->DirectionBindings;
    const TMap<FKey, EDir> ByKeyBefore = Player1->DirectionByKey;
    const TMap<EKVRInputAttack, FKey> AttacksBefore = Player1->AttackBindings;
    GameInstance->Bindings.Empty();
    Player1->BuildBindingsFromSettings();
    EXPECT_EQ(Player1->DirectionBindings, Before);
    EXPECT_EQ(Player1->DirectionByKey, ByKeyBefore);
    EXPECT_EQ(Player1->AttackBindings, AttacksBefore);
}

TEST_F(FKVRPlayerControllerDirectionsTest, TheHorizontalAxisWalksAtFullSpeedFromTheStickOrTheKeys)
{
    struct FRow
    {
        // Names the row in a failure, since all rows share the same checks.
        const char* Name;
        /** Player 1's keyboard keys held. */
        std::vector<FKey> Keys;
        /** Player 2's stick. */
        float StickX;
        // Signed: positive walks to the right, negative to the left.
        float ExpectedSpeed1;
        float ExpectedSpeed2;
    };
    // Read from player 1's fighter and expected of both, so the two fighters need the same ground
    // speed.
    const float Speed = Fighter1->GroundMovementSpeed;
    // Only the sign of the axis counts: -0.5 gives the full negative speed. Player 1's rows leave
    // the stick at 0, so there the speed comes from the held keys alone.
    const std::vector<FRow> Rows = {
        {"nothing held", {}, 0.f, 0.f, 0.f},
        {"the Right key with the axis at 0", {EKeys::Right}, 0.f, Speed, 0.f},
        {"the Left key", {EKeys::Left}, 0.f, -Speed, 0.f},
        {"both keys: Right wins", {EKeys::Left, EKeys::Right}, 0.f, Speed, 0.f},
        {"half the stick walks at full speed", {}, -0.5f, 0.f, -Speed},
        {"the stick to the right", {}, 1.f, 0.f, Speed},
    };
    for (const FRow& Row : Rows)
    {
        SCOPED_TRACE(Row.Name);
        for (const FKey& Key : Row.Keys)
        {
            KeyboardKey(Key, true);
        }
        Stick(Row.StickX, 0.f);
        Step();
        EXPECT_FLOAT_EQ(Fighter1->MovementComponent->XSpeed, Row.ExpectedSpeed1);
        EXPECT_FLOAT_EQ(Fighter2->MovementComponent->XSpeed, Row.ExpectedSpeed2);
        for (const FKey& Key : Row.Keys)
        {
            KeyboardKey(Key, false);
        }
        Stick(0.f, 0.f);
        // Lets the fighters come to rest and keeps the Right presses of two rows too far apart to
        // count as a double tap.
        Step(FramesBetweenScripts);
    }
}

TEST_F(FKVRPlayerControllerDirectionsTest, DownCrouchesAndStampsTheDownTimeAndUpJumpsWithAnUpEntry)
{
    // The crouch and the jumps below start from the ground, so a fighter still in the air would
    // make the later checks fail for the wrong reason.
    ASSERT_TRUE(Fighter1->MovementComponent->bOnGround);
    KeyboardFrame({Press(EKeys::Down)});
    EXPECT_EQ(InputsOf(*Player1).LastDownTime, FPlatformTime::Seconds());
    EXPECT_EQ(Fighter1->PawnState, EKVRPawnState::KVRPS_Crouch);
    KeyboardFrame({Release(EKeys::Down)});
    EXPECT_EQ(Fighter1->PawnState, EKVRPawnState::KVRPS_Idle);
    // Long after the Down press, Up is a plain jump, and the up direction enters the move buffer.
    Step(FramesBetweenScripts);
    // The check below expects exactly one entry, so anything buffered before the Up press has to
    // go.
    InputsOf(*Player1).MoveBuffer.Reset();
    KeyboardFrame({Press(EKeys::Up)});
    EXPECT_EQ(Fighter1->PawnState, EKVRPawnState::KVRPS_Jump);
    const TArray<FKVRInputMove>& Buffer = InputsOf(*Player1).MoveBuffer;
    ASSERT_EQ(Buffer.Num(), 1);
    EXPECT_EQ(Buffer[0].Direction, EDir::KVRID_Up);
    EXPECT_EQ(Buffer[0].Attack, EKVRInputAttack::KVRIA_None);
    EXPECT_EQ(Buffer[0].PatternType, EKVRPatternType::KVRPT_None);
    EXPECT_EQ(Buffer[0].DirPattern, EKVRDirPattern::KVRDP_None);
    // The clock has not moved since the Up frame, so this shows that the entry is made in the
    // frame of the press, with no attack window to wait for.
    EXPECT_EQ(Buffer[0].Time, FPlatformTime::Seconds());
}

TEST_F(FKVRPlayerControllerDirectionsTest, UpJustAfterDownIsASuperJump)
{
    KeyboardFrame({Press(EKeys::Down)});
    // Down is released before Up goes down, so it is the Down press one frame earlier that makes
    // the super jump, not a held key. The 30 frames waited in the test before this one give a
    // plain jump.
    KeyboardFrame({Release(EKeys::Down), Press(EKeys::Up)});
    EXPECT_EQ(Fighter1->PawnState, EKVRPawnState::KVRPS_SuperJump);
}

TEST_F(FKVRPlayerControllerDirectionsTest, WithoutAFighterEveryHandlerIsInertAndTheDPadReadsNone)
{
    KeyboardFrame({Press(EKeys::Right)});
    ASSERT_EQ(InputsOf(*Player1).DPadState, EDir::KVRID_Right);
    // A copy by value, since the controller's own history is what the later frames could change.
    const TArray<FKVRInput> HistoryBefore = Player1->InputBuffer;
    // Right is still down here. The d-pad is reset by losing the fighter, not by a release.
    Player1->UnPossess();
    EXPECT_EQ(Player1->PossessedPawn, nullptr);
    EXPECT_EQ(InputsOf(*Player1).DPadState, EDir::KVRID_None);
    EXPECT_TRUE(SameHistory(Player1->InputBuffer, HistoryBefore));
    // Sends one event to each kind of handler: a direction release, a direction press, an attack
    // and the transform button.
    KeyboardFrame({Release(EKeys::Right), Press(EKeys::Left), Press(EKeys::A), Press(EKeys::X)});
    KeyboardFrame({Release(EKeys::X)});
    // Together with the two frames above this outlasts an attack window, so an entry from the
    // Light press would have reached the buffer.
    Step(3);
    EXPECT_TRUE(SameHistory(Player1->InputBuffer, HistoryBefore));
    EXPECT_EQ(InputsOf(*Player1).DPadState, EDir::KVRID_None);
    EXPECT_TRUE(InputsOf(*Player1).MoveBuffer.IsEmpty());
    EXPECT_EQ(InputsOf(*Player1).AttackState, EKVRInputAttack::KVRIA_None);
    EXPECT_EQ(Fighter1->TransformPressCount, 0);
    EXPECT_EQ(Fighter1->TransformReleaseCount, 0);
}

TEST_F(FKVRPlayerControllerDirectionsTest, APawnThatIsNoFighterIsNotDriven)
{
    APawn* Plain = World->SpawnActor<APawn>();
    ASSERT_NE(Plain, nullptr);
    Player1->Possess(Plain);
    // The controller does hold the pawn. Only PossessedPawn stays null, and the handlers go by
    // that one, so the press below makes no record.
    EXPECT_EQ(Player1->GetPawn(), Plain);
    EXPECT_EQ(Player1->PossessedPawn, nullptr);
    KeyboardFrame({Press(EKeys::Right)});
    EXPECT_TRUE(RecordsThisFrame(*Player1).empty());
    // Right has to be up again before the fighter is possessed, so that the next press is a new
    // one.
    KeyboardFrame({Release(EKeys::Right)});

    Player1->Possess(Fighter1);
    EXPECT_EQ(Player1->PossessedPawn, Fighter1);
    KeyboardFrame({Press(EKeys::Right)});
    EXPECT_EQ(RecordsThisFrame(*Player1).size(), 1u);
}

// Content may clear the reflected Inputs pointer; the controller then has nothing to feed and stays quiet.
TEST_F(FKVRPlayerControllerDirectionsTest, WithoutFighterInputsEveryHandlerReturnsAtOnce)
{
    // Kept so that the pointer can be put back, and so that the checks at the end look at the same
    // object.
    UKVRFighterInputs* Inputs = Player1->Inputs;
    Player1->Inputs = nullptr;
    const double Before = FPlatformTime::Seconds();
    KeyboardFrame({Press(EKeys::Right), Press(EKeys::A), Press(EKeys::Up)});
    KeyboardFrame({Release(EKeys::Right), Release(EKeys::A), Release(EKeys::Up)});
    Step(3);
    // The newest record is last and must not be later than the clock read before the key events.
    // The history has its full length from the start, so there is a last record to read.
    EXPECT_LE(Player1->InputBuffer.Last().Time, Before);
    EXPECT_FALSE(World->GetTimerManager().TimerExists(Player1->AttackTimer));
    // Put back before the final checks, which show that the detached object received neither a
    // direction nor a move.
    Player1->Inputs = Inputs;
    EXPECT_EQ(Inputs->DPadState, EDir::KVRID_None);
    EXPECT_TRUE(Inputs->MoveBuffer.IsEmpty());
}
