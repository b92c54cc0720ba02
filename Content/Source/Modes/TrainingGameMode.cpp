// ATrainingGameMode and ATrainingHUD: refill choice, the hit-shape key and the damage statistics lines.
#include "Modes/TrainingGameMode.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/Input/InputComponent.h"
#include "Engine/World/World.h"
#include "KelvaranMaster/Match/KVRGameInstance.h"

#include <cstdio>

namespace
{
// Sets up training on top of the versus mode and prints the damage numbers on the HUD. Once the
// match is initialised, the refill choice goes to the game instance and the toggle key is bound to
// player 1's input. The HUD keeps no numbers of its own: on each draw it reads them from the game
// mode.
constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;

// Format must hold one conversion for a double. Text beyond 63 characters is cut, since snprintf
// keeps the last byte for the terminator.
FString Line(const char* Format, double Value)
{
    char Text[64];
    std::snprintf(Text, sizeof(Text), Format, Value);
    return FString(Text);
}
} // namespace

IMPLEMENT_CLASS(ATrainingGameMode, "/Script/KelvaranContent")
{
    REFLECT_PROPERTY(HitboxToggleKey, Edit);
    REFLECT_PROPERTY(bAutoRefill, Edit);
    REFLECT_FUNCTION(ToggleHitboxes, FUNC_BlueprintCallable);
}

IMPLEMENT_CLASS(ATrainingHUD, "/Script/KelvaranContent") {}

ATrainingGameMode::ATrainingGameMode()
{
    HUDClass = ATrainingHUD::StaticClass();
}

void ATrainingGameMode::Initialized_Implementation()
{
    Super::Initialized_Implementation();
    UWorld* World = GetWorld();
    if (UKVRGameInstance* GameInstance = World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr)
    {
        // Copied once, here: a later change of bAutoRefill does not reach the game instance
        // through this class.
        GameInstance->bTrainingAutoRefill = bAutoRefill;
    }
    APlayerController* Player1Controller = World ? World->GetFirstPlayerController() : nullptr;
    UInputComponent* Input = Player1Controller ? Player1Controller->InputComponent.Get() : nullptr;
    if (Input && HitboxToggleKey.IsValid())
    {
        FInputKeyBinding& Toggle = Input->BindKey(FInputChord(HitboxToggleKey), IE_Pressed, this,
                                                  &ATrainingGameMode::ToggleHitboxes);
        // The fighter still hears the key.
        Toggle.bConsumeInput = false;
    }
}

void ATrainingGameMode::ToggleHitboxes()
{
    const UWorld* World = GetWorld();
    const UKVRGameInstance* GameInstance = World ? Cast<UKVRGameInstance>(World->GetGameInstance()) : nullptr;
    if (GameInstance)
    {
        // The new state is the opposite of the game instance's current flag, so the key stays
        // right when something else changed the visibility.
        ShowHitboxes(!GameInstance->bHitboxesVisible);
    }
}

void ATrainingHUD::DrawHUD()
{
    Super::DrawHUD();
    const UWorld* World = GetWorld();
    const AKVRGameMode* Mode = World ? Cast<AKVRGameMode>(World->GetAuthGameMode()) : nullptr;
    if (!Mode || !Canvas)
    {
        return;
    }
    // Positions are in reference units. On a canvas twice as wide as the reference, the second
    // line's height of 40 + 30 = 70 becomes 140.
    const float Scale = static_cast<float>(Canvas->SizeX) / static_cast<float>(ReferenceWidth);
    const FString Lines[] = {
        Line("Damage %.0f", Mode->LastDamage),
        Line("Combo damage %.0f", Mode->TotalDamage),
        Line("Best combo %.0f", Mode->MaxDamage),
        Line("Most hits %.0f", Mode->MaxHits),
        Line("Damage scale %.0f%%", static_cast<double>(Mode->DamageScale) * 100.0),
    };
    float Y = StatisticsTop;
    for (const FString& Text : Lines)
    {
        DrawText(Text, FLinearColor::White, StatisticsLeft * Scale, Y * Scale);
        Y += StatisticsLineHeight;
    }
}
