// The state checksum: it sees reflected and unreflected fighter state bit for bit, names the field that
// changed, never follows a pointer to a freed object, and the determinism check built on it names the first
// frame and field where a planted drift appears.
#include "KelvaranSync/StateChecksum.h"
#include "kvr-match/MatchRunner.h"

#include "Engine/Effects/Effects.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Game/GameTestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>

namespace
{
/** The paths whose hashes differ between two field lists of the same walk. */
std::vector<std::string> ChangedFields(const FStateChecksum& Before, const FStateChecksum& After)
{
    std::vector<std::string> Changed;
    EXPECT_EQ(Before.Fields.size(), After.Fields.size());
    for (size_t Index = 0; Index < Before.Fields.size() && Index < After.Fields.size(); ++Index)
    {
        EXPECT_EQ(Before.Fields[Index].Path, After.Fields[Index].Path);
        if (Before.Fields[Index].Hash != After.Fields[Index].Hash)
        {
            Changed.push_back(After.Fields[Index].Path);
        }
    }
    return Changed;
}

const FStateField* FindField(const FStateChecksum& State, const std::string& Path)
{
    for (const FStateField& Field : State.Fields)
    {
        if (Field.Path == Path)
        {
            return &Field;
        }
    }
    return nullptr;
}

/** Runs a shell command; its exit status and what it wrote to either stream. */
int RunCommand(const std::string& Command, std::string& OutText)
{
    FILE* Pipe = popen((Command + " 2>&1").c_str(), "r");
    if (!Pipe)
    {
        return -1;
    }
    std::array<char, 512> Buffer{};
    while (fgets(Buffer.data(), static_cast<int>(Buffer.size()), Pipe))
    {
        OutText += Buffer.data();
    }
    const int Status = pclose(Pipe);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}
} // namespace

class StateChecksumTest : public FGameTestWorld
{
protected:
    void SetUp() override
    {
        FGameTestWorld::SetUp();
        SpawnFighters();
        Step(2);
    }
};

TEST_F(StateChecksumTest, EachChangeShowsInItsOwnField)
{
    UKVRMovementComponent& Movement = *First->MovementComponent;
    const std::string Fighter = First->GetName().ToStdString();
    const std::string Component = Fighter + "." + Movement.GetName().ToStdString();
    Movement.XSpeed = 0.f;
    struct FCase
    {
        std::string Path;
        std::function<void()> Change;
    };
    const FCase Cases[] = {
        // A reflected meter, by one point.
        {Fighter + ".Health", [this] { First->Health -= 1; }},
        // Bit-exact: a negative zero is not the zero it equals.
        {Component + ".XSpeed", [&Movement] { Movement.XSpeed = -0.f; }},
        // State the fighter keeps outside reflection.
        {Fighter + ".HitLagTimeLeft", [this] { First->HitLagTimeLeft = 0.1f; }},
        // A reference, by what it points to.
        {Fighter + ".Opponent", [this] { First->Opponent = First; }},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Path);
        const FStateChecksum Before = ComputeStateChecksum(*World, 0, true);
        // Asking for the fields changes nothing of the sum.
        EXPECT_EQ(ComputeStateChecksum(*World, 0).Checksum, Before.Checksum);
        Case.Change();
        const FStateChecksum After = ComputeStateChecksum(*World, 0, true);
        EXPECT_NE(After.Checksum, Before.Checksum);
        EXPECT_EQ(ChangedFields(Before, After), std::vector<std::string>{Case.Path});
    }
}

TEST_F(StateChecksumTest, PointerToFreedObjectReadsGone)
{
    UParticleSystem* Particle = NewObject<UParticleSystem>(nullptr, FName("SyncTestSpark"));
    First->BlockParticle = Particle;
    const std::string Path = First->GetName().ToStdString() + ".BlockParticle";
    const FStateChecksum Before = ComputeStateChecksum(*World, 0, true);
    const FStateField* Live = FindField(Before, Path);
    ASSERT_NE(Live, nullptr);
    EXPECT_EQ(Live->Value, Particle->GetPathName().ToStdString());

    // The raw pointer outlives its object; the walk must read it as gone without touching the freed memory
    // (the sanitizer build would catch a read).
    Particle->MarkPendingKill();
    PurgePendingKillObjects();
    const FStateChecksum Gone = ComputeStateChecksum(*World, 0, true);
    const FStateField* Field = FindField(Gone, Path);
    ASSERT_NE(Field, nullptr);
    EXPECT_EQ(Field->Value, "gone");
    First->BlockParticle = nullptr;
}

TEST_F(StateChecksumTest, PerturbationChangesTheNamedValueOnItsFrameOnly)
{
    const std::string Path = First->GetName().ToStdString() + ".Rings";
    const int32 Rings = First->Rings;
    SetStatePerturbation(FStatePerturbation{Path, 5});
    ComputeStateChecksum(*World, 4);
    EXPECT_EQ(First->Rings, Rings);
    ComputeStateChecksum(*World, 5);
    EXPECT_EQ(First->Rings, Rings ^ 1);
    SetStatePerturbation(FStatePerturbation{});
    ComputeStateChecksum(*World, 5);
    EXPECT_EQ(First->Rings, Rings ^ 1);
}

// The determinism check itself: two runs of the same match agree; a drift planted on one frame of one run is
// reported with the match's name, that frame and that field.
TEST(SyncCheckTest, NamesTheFrameAndFieldOfAPlantedDrift)
{
    const std::string Script = KVR_SYNC_SCRIPT;
    const std::string Match = " --match planted '--seed 5 --frames 150 --p1 Kael --p2 Vesko'";
    std::string Agreed;
    EXPECT_EQ(RunCommand(Script + " --run " KVR_MATCH_PROGRAM " --run " KVR_MATCH_PROGRAM + Match, Agreed), 0)
        << Agreed;
    EXPECT_NE(Agreed.find("planted: 151 frames agree in 2 runs"), std::string::npos) << Agreed;

    // Player 1's fighter is the first Kael of the match; its health drifts by one point on frame 90.
    const std::string Field = "Kael_C_1.Health";
    std::string Report;
    const int Status = RunCommand("KVR_SYNC_PERTURB='90 " + Field + "' " + Script +
                                      " --run " KVR_MATCH_PROGRAM " --run " KVR_MATCH_PERTURBED + Match,
                                  Report);
    EXPECT_EQ(Status, 1) << Report;
    EXPECT_NE(Report.find("planted: run 2"), std::string::npos) << Report;
    EXPECT_NE(Report.find("first at frame 90, first in field " + Field + " ("), std::string::npos) << Report;
}

TEST(SyncCheckTest, ChecksumOptionsAreReadAndBadFramesRefused)
{
    FMatchOptions Options;
    std::string Error;
    const char* const Good[] = {"kvr-match", "--checksums", "--checksum-fields", "42"};
    ASSERT_TRUE(ParseMatchOptions(4, Good, Options, Error)) << Error;
    EXPECT_TRUE(Options.bChecksums);
    EXPECT_EQ(Options.ChecksumFieldsFrame, 42);
    for (const char* Bad : {"-1", "x", ""})
    {
        const char* const Arguments[] = {"kvr-match", "--checksum-fields", Bad};
        FMatchOptions Refused;
        EXPECT_FALSE(ParseMatchOptions(3, Arguments, Refused, Error)) << Bad;
    }
}
