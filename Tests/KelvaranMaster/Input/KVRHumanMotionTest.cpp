// Motions played on the keyboard through the whole frame: the controller's keys reach the motion processors,
// and a completed motion takes the place of the button entry the attack window would have made.
#include "Core/HAL/PlatformTime.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "KelvaranMaster/Input/KVRInput.h"
#include "Support/Game/HumanControllerFixture.h"

#include <vector>

namespace
{
struct FTimedKey
{
    int32 Frame;
    const FKey* Key;
    bool bPressed;
};

/** Down, Down-Right, Right and Light, three frames apart: a quarter circle forward for a fighter facing
 * right.
 */
const std::vector<FTimedKey> QuarterCircleLight = {
    {1, &EKeys::Down, true}, {4, &EKeys::Right, true}, {7, &EKeys::Down, false},
    {10, &EKeys::A, true},   {14, &EKeys::A, false},   {16, &EKeys::Right, false},
};
constexpr int32 LightPressFrame = 10;
} // namespace

class FKVRHumanMotionTest : public FHumanControllerTest
{
protected:
    /** Plays Keys for Frames frames, recording the buffer's size and the clock after each frame. */
    void Play(const std::vector<FTimedKey>& Keys, int32 Frames)
    {
        for (int32 Frame = 1; Frame <= Frames; ++Frame)
        {
            for (const FTimedKey& Timed : Keys)
            {
                if (Timed.Frame == Frame)
                {
                    KeyboardKey(*Timed.Key, Timed.bPressed);
                }
            }
            Step();
            BufferSizes.push_back(InputsOf(*Player1).MoveBuffer.Num());
            FrameTimes.push_back(FPlatformTime::Seconds());
        }
    }

    /** Index 0 is frame 1. */
    std::vector<int32> BufferSizes;
    std::vector<double> FrameTimes;
};

// The Light press completes the motion; the processor holds it for more than 1/30 s, so that further buttons
// could join it, and in that frame the motion enters the buffer and closes the attack window, whose own entry
// (due on the same frame) is never made.
TEST_F(FKVRHumanMotionTest, AQuarterCirclePlusLightEntersTheBufferOnceAsTheMotion)
{
    Play(QuarterCircleLight, 20);

    const int32 EntryFrame = LightPressFrame + 2;
    for (int32 Frame = 1; Frame < EntryFrame; ++Frame)
    {
        EXPECT_EQ(BufferSizes[static_cast<size_t>(Frame - 1)], 0) << "nothing is buffered by frame " << Frame;
    }
    for (int32 Frame = EntryFrame; Frame <= 20; ++Frame)
    {
        EXPECT_EQ(BufferSizes[static_cast<size_t>(Frame - 1)], 1) << "one entry from frame " << Frame;
    }
    const TArray<FKVRInputMove>& Buffer = InputsOf(*Player1).MoveBuffer;
    ASSERT_EQ(Buffer.Num(), 1);
    EXPECT_EQ(Buffer[0].PatternType, EKVRPatternType::KVRPT_Single);
    EXPECT_EQ(Buffer[0].DirPattern, EKVRDirPattern::KVRDP_QuarterCircle);
    EXPECT_EQ(Buffer[0].Direction, EKVRInputDir::KVRID_Right);
    EXPECT_EQ(Buffer[0].Attack, EKVRInputAttack::KVRIA_Light);
    EXPECT_EQ(Buffer[0].Time, FrameTimes[static_cast<size_t>(EntryFrame - 1)]) << "stamped when it entered";
    EXPECT_TRUE(Player1->PendingInput.Attack == EKVRInputAttack::KVRIA_None) << "the window's input is gone";
}
