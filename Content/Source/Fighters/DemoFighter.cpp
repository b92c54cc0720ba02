// The demo fighters' hurtboxes, built at the start of play from the class defaults.
#include "Fighters/DemoFighter.h"

namespace
{
// Registers the hurtbox lists with reflection and turns their entries into hurtboxes when play
// begins. The three fighter classes have different parents, so each holds its own list and
// BeginPlay, but all pass through AddDemoHurtboxes.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
} // namespace

IMPLEMENT_STRUCT(FDemoHurtbox, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(BoneSocket);
    REFLECT_PROPERTY(Radius);
    REFLECT_PROPERTY(HalfHeight);
}

IMPLEMENT_CLASS(ADemoFighter, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(Hurtboxes, Edit);
}

IMPLEMENT_CLASS(ADemoFighterTransformed, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(Hurtboxes, Edit);
}

IMPLEMENT_CLASS(ADemoFighterBurst, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(Hurtboxes, Edit);
}

void AddDemoHurtboxes(AKVRPawn& Fighter, const TArray<FDemoHurtbox>& Hurtboxes)
{
    for (const FDemoHurtbox& Entry : Hurtboxes)
    {
        // Zero and negative sizes both fail this test, and a skipped entry doesn't stop the ones
        // after it.
        if (Entry.BoneSocket.IsNone() || Entry.Radius <= 0.f || Entry.HalfHeight <= 0.f)
        {
            continue;
        }
        Fighter.AddHurtbox(Entry.BoneSocket, Entry.Radius, Entry.HalfHeight);
    }
}

void ADemoFighter::BeginPlay()
{
    // The parent's start of play finishes before any hurtbox is added; the other two forms keep
    // the same order.
    Super::BeginPlay();
    AddDemoHurtboxes(*this, Hurtboxes);
}

void ADemoFighterTransformed::BeginPlay()
{
    Super::BeginPlay();
    AddDemoHurtboxes(*this, Hurtboxes);
}

void ADemoFighterBurst::BeginPlay()
{
    Super::BeginPlay();
    AddDemoHurtboxes(*this, Hurtboxes);
}
