// The frame-data asset: reflection and fitting the frame list to the animation.
#include "FrameDataRuntime/FrameData.h"

#include "Animation/AnimSequenceBase.h"
#include "FrameDataRuntime/FDTrigger.h"

IMPLEMENT_STRUCT(FFDFrame, "/Script/FrameDataRuntime")
{
    REFLECT_PROPERTY(Triggers, CPF_Edit | CPF_BlueprintVisible);
}

IMPLEMENT_CLASS(UFrameData, "/Script/FrameDataRuntime")
{
    REFLECT_PROPERTY(Animation, CPF_Edit | CPF_BlueprintVisible);
    // Saved with the asset, but neither edited nor seen by Blueprint: RefreshFrames owns its shape.
    REFLECT_PROPERTY(FrameData, CPF_None);
}

UFrameData::UFrameData()
{
    RefreshFrames();
}

UFrameData::~UFrameData() = default;

void UFrameData::RefreshFrames()
{
    const UAnimSequenceBase* Sequence = Cast<UAnimSequenceBase>(Animation);
    if (!Sequence)
    {
        return;
    }
    // Frames both lists share keep their triggers; later frames are dropped or added empty.
    const int32 FrameCount = FMath::Max(Sequence->GetNumberOfFrames(), 0);
    FrameData.SetNum(FrameCount);
    PlayLength = Sequence->GetPlayLength();
    // One frame has no interval to halve, and none would divide by -1.
    HalfFrameTime = FrameCount >= 2 ? PlayLength / static_cast<float>(FrameCount - 1) * 0.5f : 0.f;
}
