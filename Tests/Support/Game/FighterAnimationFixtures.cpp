// Shared fixtures of the fighter animation tests: slots, the small rig, posed sequences and CPU inputs.
#include "Support/Game/FighterAnimationFixtures.h"

#include "Engine/World/World.h"
#include "KelvaranMaster/Input/KVRAIController.h"
#include "KelvaranMaster/Input/KVRFighterInputs.h"
#include "Support/Game/GameTestWorld.h"

#include <cstring>
#include <string>

// Builds animation assets, a rig and controller inputs in memory, without loading content.
// FillSlots and Slot walk the same pair of arrays, slot names and member pointers, so one index
// must mean the same slot in both. FTestRig::Make creates the skeleton first, because the mesh,
// the mirror table and later the posed sequences all refer to it. Montages are then wrapped around
// a finished sequence.
IMPLEMENT_CLASS(UKVRTestPoseAsset, "/Script/GameTests") {}

void FillSlots(AKVRPawn& Fighter, float Length)
{
    for (int32 Index = 0; Index < AKVRPawn::NumAnimationSlots; ++Index)
    {
        const std::string Name = Fighter.GetName().ToStdString() + "_" + AKVRPawn::AnimationSlotNames[Index];
        // A new sequence is made on each pass, so a test can tell by pointer which slot is
        // playing.
        Fighter.*KVRAnimationSlots[Index] = MakeTestSequence(Name.c_str(), Length);
    }
}

UAnimationAsset* Slot(const AKVRPawn& Fighter, const char* Name)
{
    for (int32 Index = 0; Index < AKVRPawn::NumAnimationSlots; ++Index)
    {
        // The comparison is by content and case-sensitive, so the name must be spelled exactly as
        // in AnimationSlotNames.
        if (std::strcmp(AKVRPawn::AnimationSlotNames[Index], Name) == 0)
        {
            return Fighter.*KVRAnimationSlots[Index];
        }
    }
    return nullptr;
}

UKVRFighterInputs* GiveCPUInputs(UWorld& World, AKVRPawn& Fighter)
{
    AKVRAIController* CPU = World.SpawnActor<AKVRAIController>();
    CPU->Possess(&Fighter);
    CPU->Action = EKVRAIAction::KVRAIA_CPU;
    // The brain stays off: the tests write the inputs themselves.
    CPU->SetActorTickEnabled(false);
    return CPU->Inputs;
}

FTestRig FTestRig::Make()
{
    FTestRig Rig;
    Rig.Skeleton = NewObject<USkeleton>();
    Rig.Skeleton->AddBone("root", NAME_None, FTransform::Identity);
    // Parents are added before their children, and each transform is relative to its parent. The
    // left hand therefore ends up at (0+20+5, 0, 60+30-25) = (25, 0, 65) and the right hand at
    // (-25, 0, 65).
    Rig.Skeleton->AddBone("spine", "root", FTransform(FVector(0.f, 0.f, 60.f)));
    Rig.Skeleton->AddBone("arm_l", "spine", FTransform(FVector(20.f, 0.f, 30.f)));
    Rig.Skeleton->AddBone("hand_l", "arm_l", FTransform(FVector(5.f, 0.f, -25.f)));
    Rig.Skeleton->AddBone("arm_r", "spine", FTransform(FVector(-20.f, 0.f, 30.f)));
    Rig.Skeleton->AddBone("hand_r", "arm_r", FTransform(FVector(-5.f, 0.f, -25.f)));
    Rig.Mesh = NewObject<USkeletalMesh>();
    Rig.Mesh->Skeleton = Rig.Skeleton;
    // Added to the hand positions, the offsets put the sockets at (27, 3, 61) and (-27, 3, 61),
    // which differ only in the sign of X.
    Rig.Mesh->AddSocket("Hand_LSocket", "hand_l", FTransform(FVector(2.f, 3.f, -4.f)));
    Rig.Mesh->AddSocket("Hand_RSocket", "hand_r", FTransform(FVector(-2.f, 3.f, -4.f)));
    UQTVMirrorAnimationMirrorTable* Table = NewObject<UQTVMirrorAnimationMirrorTable>();
    Table->Skeleton = Rig.Skeleton;
    Table->SingleBoneConfig = {{"root", EQTVMirrorAnimationAxis::AxisX},
                               {"spine", EQTVMirrorAnimationAxis::AxisX}};
    // Each left and right pair is listed once; a bone added to one side needs its partner here and
    // in the skeleton.
    Table->DoubleBoneConfig = {{"arm_l", "arm_r"}, {"hand_l", "hand_r"}};
    Table->LocationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
    Table->RotationMirrorAxis = EQTVMirrorAnimationAxisWithNull::AxisX;
    Rig.MirrorTable = Table;
    return Rig;
}

UAnimSequence* FTestRig::MakePose(std::initializer_list<FBonePose> Bones, float Length) const
{
    UAnimSequence* Sequence = NewObject<UAnimSequence>();
    Sequence->Skeleton = Skeleton;
    Sequence->SequenceLength = Length;
    // One key matches the single-element arrays given to AddTrack below, so the pose does not
    // change over the sequence's length.
    Sequence->NumberOfKeys = 1;
    for (const FBonePose& Bone : Bones)
    {
        Sequence->AddTrack(Bone.Bone, {Bone.Local.Translation}, {Bone.Local.Rotation}, {Bone.Local.Scale3D});
    }
    return Sequence;
}

UAnimSequence* FTestRig::MakeLopsidedPose(float Length) const
{
    // A mirrored copy of the left arm at (21, 2, 29) would put the right arm at (-21, 2, 29), but
    // it is at (-19, -1, 31). Only the left hand is scaled, and the root is left out so it keeps
    // its reference pose.
    return MakePose({{"spine", FTransform(FRotator(5.f, 20.f, 10.f), FVector(3.f, 1.f, 60.f))},
                     {"arm_l", FTransform(FRotator(30.f, -10.f, 0.f), FVector(21.f, 2.f, 29.f))},
                     {"hand_l", FTransform(FRotator(0.f, 0.f, 40.f), FVector(5.f, 1.f, -24.f),
                                           FVector(1.25f, 1.f, 0.9f))},
                     {"arm_r", FTransform(FRotator(-15.f, 0.f, 25.f), FVector(-19.f, -1.f, 31.f))},
                     {"hand_r", FTransform(FRotator(10.f, 35.f, 0.f), FVector(-6.f, 0.f, -25.f))}},
                    Length);
}

UAnimMontage* FTestRig::MakeMontageAsset(UAnimSequence* Sequence)
{
    UAnimMontage* Montage = NewObject<UAnimMontage>();
    // Track and Segment are references into arrays, so adding further elements to those arrays
    // could leave them dangling.
    FSlotAnimationTrack& Track = Montage->SlotAnimTracks.Emplace_GetRef();
    Track.SlotName = "Default";
    FAnimSegment& Segment = Track.AnimTrack.AnimSegments.Emplace_GetRef();
    Segment.AnimReference = Sequence;
    Segment.AnimEndTime = Sequence->GetPlayLength();
    // Runs last, once the segment has its sequence and its end time.
    Montage->RefreshSegments();
    return Montage;
}

FName FTestRig::CounterpartOf(FName Bone)
{
    std::string Name = Bone.ToString().ToStdString();
    // Only the last letter is swapped: "arm_l" becomes "arm_r", while "spine" is returned
    // unchanged. Names of two characters or fewer skip the comparison, which keeps the subtraction
    // in range.
    if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_l") == 0)
    {
        Name.back() = 'r';
    }
    else if (Name.size() > 2 && Name.compare(Name.size() - 2, 2, "_r") == 0)
    {
        Name.back() = 'l';
    }
    return FName(Name.c_str());
}
