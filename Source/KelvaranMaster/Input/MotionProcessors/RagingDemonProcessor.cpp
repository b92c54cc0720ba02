// URagingDemonProcessor: the sequence's steps by presses and by direction.
#include "KelvaranMaster/Input/MotionProcessors/RagingDemonProcessor.h"

IMPLEMENT_CLASS(URagingDemonProcessor, "/Script/KelvaranMaster") {}

URagingDemonProcessor::URagingDemonProcessor()
{
    bUsesReleases = false;
}

void URagingDemonProcessor::CheckDirPatterns(EKVRInputDir Old, EKVRInputDir New)
{
    (void)Old;
    if (New == Direction)
    {
        AdvanceAttemptsAt(2);
    }
}

void URagingDemonProcessor::AttackInput(EKVRInputAttack Attack)
{
    Super::AttackInput(Attack);
    if (Attack == EKVRInputAttack::KVRIA_Light)
    {
        // The second Light of one attempt is also the first of a new one.
        AdvanceAttemptsAt(1);
        AddProgress();
    }
    else if (Attack == EKVRInputAttack::KVRIA_Medium)
    {
        AdvanceAttemptsAt(3);
    }
}
