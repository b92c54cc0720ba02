// A fighter facing left shows the mirror image of the same pose facing right: a mirrored fighter through its
// mirror table (its bones trade sides), any other through a negative mesh scale (each bone stays itself).
#include "Animation/SkeletalMesh.h"
#include "Assets/AssetLoader.h"
#include "KelvaranMaster/Animation/KVRAnimSingleNodeInstanceProxy.h"
#include "KelvaranMaster/Animation/KVRSkeletalMeshComponent.h"
#include "KelvaranMaster/KVRMovementComponent.h"
#include "Support/Content/TempContent.h"
#include "Support/Game/FighterAnimationFixtures.h"
#include "Support/Game/GameTestWorld.h"

#include <map>
#include <string>

namespace
{
constexpr float LocationTolerance = 1e-3f;

/** World locations of every bone and socket, by name. */
using FPoints = std::map<std::string, FVector>;

FPoints PointsOf(const USkeletalMeshComponent& Mesh)
{
    FPoints Points;
    for (int32 Bone = 0; Bone < Mesh.GetNumBones(); ++Bone)
    {
        Points[Mesh.GetBoneName(Bone).ToString().ToStdString()] = Mesh.GetBoneTransform(Bone).GetLocation();
    }
    for (const USkeletalMeshSocket* Socket : Mesh.SkeletalMesh->Sockets)
    {
        Points[Socket->SocketName.ToString().ToStdString()] =
            Mesh.GetSocketTransform(Socket->SocketName).GetLocation();
    }
    return Points;
}

/** The name of the point on the other side: _l and _r, _L and _R trade places (HeadSocket stays). */
std::string OtherSide(const std::string& Name)
{
    std::string Other = Name;
    for (size_t At = 0; At + 1 < Other.size(); ++At)
    {
        if (Other[At] != '_')
        {
            continue;
        }
        char& Side = Other[At + 1];
        const bool bEnds = At + 2 == Other.size() || !std::islower(static_cast<unsigned char>(Other[At + 2]));
        if (bEnds && (Side == 'l' || Side == 'r' || Side == 'L' || Side == 'R'))
        {
            Side = Side == 'l' ? 'r' : Side == 'r' ? 'l' : Side == 'L' ? 'R' : 'L';
        }
    }
    return Other;
}

/** Each point of Left is where the reflection (across the plane X = MirrorX) of Right's point is: the same
 *  point for a mirror scale, the other side's for a mirrored pose. */
void ExpectMirrorImage(const FPoints& Right, const FPoints& Left, float MirrorX, bool bSidesTrade)
{
    ASSERT_EQ(Right.size(), Left.size());
    for (const auto& [Name, Location] : Left)
    {
        const std::string Shown = bSidesTrade ? OtherSide(Name) : Name;
        ASSERT_EQ(Right.count(Shown), 1u) << Shown;
        const FVector Reflected(2.f * MirrorX - Right.at(Shown).X, Right.at(Shown).Y, Right.at(Shown).Z);
        EXPECT_TRUE(Location.Equals(Reflected, LocationTolerance))
            << Name << " facing left is at " << Location.ToString() << ", the reflection of " << Shown
            << " facing right is at " << Reflected.ToString();
    }
}

/** Shows the fighter's pose for one facing, without letting the world move it. */
FPoints PoseFacing(AKVRPawn& Fighter, bool bFacingRight)
{
    Fighter.MovementComponent->bIsFacingRight = bFacingRight;
    Fighter.RefreshFacing();
    Fighter.SkeletalMesh->TickAnimation(0.f, false);
    Fighter.SkeletalMesh->RefreshBoneTransforms();
    return PointsOf(*Fighter.SkeletalMesh);
}
} // namespace

using FKVRPawnMirrorTest = FGameTestWorld;

TEST_F(FKVRPawnMirrorTest, ALeftFacingFighterShowsTheMirrorImageOfItsRightFacingPose)
{
    const FTestRig Rig = FTestRig::Make();
    UAnimSequence* Pose = Rig.MakeLopsidedPose();
    for (const bool bMirrored : {true, false})
    {
        SCOPED_TRACE(bMirrored ? "mirrored through the table" : "flipped by a negative scale");
        SpawnFighters();
        First->bMirrored = bMirrored;
        First->MirrorTable = Rig.MirrorTable;
        First->SkeletalMesh->SetSkeletalMesh(Rig.Mesh);
        ASSERT_TRUE(First->PlayAnim(Pose, true, -1.f, 0.f, 0.f, false, true));
        const FPoints Right = PoseFacing(*First, true);
        const FPoints Left = PoseFacing(*First, false);
        EXPECT_EQ(First->SkeletalMesh->GetRelativeScale3D(),
                  bMirrored ? FVector(1.f, 1.f, 1.f) : FVector(-1.f, 1.f, 1.f));
        EXPECT_EQ(First->SkeletalMesh->GetCustomProxy()->bMirrorPose, !bMirrored);
        ExpectMirrorImage(Right, Left, First->GetActorLocation().X, bMirrored);
        // Facing right again gives the right-facing pose back.
        ExpectMirrorImage(Left, PoseFacing(*First, true), First->GetActorLocation().X, bMirrored);
    }
}

class FKVRDemoFighterMirrorTest : public FGameTestWorld
{
protected:
    /** A fighter of the demo class Name standing at X, facing the other way from its opponent. */
    AKVRPawn* SpawnDemoFighter(const std::string& Name)
    {
        const std::string Path = "/Game/Fighters/" + Name + "/" + Name + "." + Name + "_C";
        UClass* Class = FContentLoader::Get().LoadClass(AKVRPawn::StaticClass(), FString(Path));
        return Class ? Cast<AKVRPawn>(World->SpawnActor(Class)) : nullptr;
    }

    FProjectContentRoot ContentRoot;
};

TEST_F(FKVRDemoFighterMirrorTest, EachDemoFighterFacingLeftIsTheMirrorImageOfOneFacingRight)
{
    World->BeginPlay();
    bBegunPlay = true;
    struct FDemoCase
    {
        const char* Fighter;
        bool bThroughTheTable;
    };
    // One demo fighter mirrors its pose, the other is flipped by its mesh scale.
    for (const FDemoCase& Case : {FDemoCase{"Kael", true}, FDemoCase{"Vesko", false}})
    {
        SCOPED_TRACE(Case.Fighter);
        AKVRPawn* FacingRight = SpawnDemoFighter(Case.Fighter);
        AKVRPawn* FacingLeft = SpawnDemoFighter(Case.Fighter);
        ASSERT_TRUE(FacingRight && FacingLeft);
        EXPECT_EQ(FacingLeft->bMirrored, Case.bThroughTheTable);
        ASSERT_NE(FacingLeft->MirrorTable, nullptr);
        EXPECT_EQ(FacingLeft->SkeletalMesh->GetCustomProxy()->MirrorTable, FacingLeft->MirrorTable)
            << "handed over at the start of play";
        FacingRight->Opponent = FacingLeft;
        FacingLeft->Opponent = FacingRight;
        StandAt(*FacingRight, -150.f);
        StandAt(*FacingLeft, 150.f);
        // Already facing each other, so the movement component has no turn to play.
        FacingLeft->MovementComponent->bIsFacingRight = false;
        FacingLeft->MovementComponent->bShouldFaceRight = false;
        FacingLeft->RefreshFacing();
        for (AKVRPawn* Fighter : {FacingRight, FacingLeft})
        {
            ASSERT_TRUE(Fighter->PlayAnim(Fighter->Idle, true, -1.f, 0.f, 0.f, false, true));
        }
        // A moment into the idle, where its pose is not the reference pose.
        Step(7);
        const FPoints Right = PoseFacing(*FacingRight, true);
        const FPoints Left = PoseFacing(*FacingLeft, false);
        ExpectMirrorImage(Right, Left, 0.f, Case.bThroughTheTable);
        FacingRight->Destroy();
        FacingLeft->Destroy();
    }
}
