// AKVRHUD: registration and the input display's drawing.
#include "KelvaranMaster/Match/KVRHUD.h"

#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/Texture2D.h"
#include "Engine/Kismet/GameplayStatics.h"
#include "KelvaranMaster/Input/KVRPlayerController.h"

#include <iterator>

// Registers the icon row's five settings as editable properties; the controller and the computed
// layout values stay out of reflection.
IMPLEMENT_CLASS(AKVRHUD, "/Script/KelvaranMaster")
{
    REFLECT_PROPERTY(InputDebugTexture, CPF_Edit);
    REFLECT_PROPERTY(YOffset, CPF_Edit);
    REFLECT_PROPERTY(IconSize, CPF_Edit);
    REFLECT_PROPERTY(IconClearance, CPF_Edit);
    REFLECT_PROPERTY(InputsToDisplay, CPF_Edit);
}

namespace
{
/** The top-left corner of an atlas tile. */
struct FTile
{
    float U;
    float V;
};

/** The arrow tiles by direction value (1 to 8), counter-clockwise from Right. */
constexpr FTile DirectionTiles[] = {
    {0.50f, 0.25f}, // Right
    {0.25f, 0.25f}, // Up-right
    {0.00f, 0.25f}, // Up
    {0.75f, 0.00f}, // Up-left
    {0.50f, 0.00f}, // Left
    {0.25f, 0.00f}, // Down-left
    {0.00f, 0.00f}, // Down
    {0.75f, 0.25f}, // Down-right
};

/** The button tiles sit in the third row, Light to Special left to right. */
constexpr float ButtonRowV = 0.5f;

/** The attack buttons in stacking order (lowest first) with their drawers. */
constexpr struct
{
    EKVRInputAttack Button;
    void (AKVRHUD::*Draw)(float, float);
} ButtonIcons[] = {
    {EKVRInputAttack::KVRIA_Light, &AKVRHUD::DrawLightIcon},
    {EKVRInputAttack::KVRIA_Medium, &AKVRHUD::DrawMediumIcon},
    {EKVRInputAttack::KVRIA_Heavy, &AKVRHUD::DrawHeavyIcon},
    {EKVRInputAttack::KVRIA_Special, &AKVRHUD::DrawSpecialIcon},
};
} // namespace

void AKVRHUD::DrawHUD()
{
    Super::DrawHUD();
    if (!InputController.IsValid() && !TryBindInputController())
    {
        return;
    }
    const AKVRPlayerController* Controller = InputController.Get();
    if (!InputDebugTexture || InputsToDisplay == 0)
    {
        return;
    }
    // Both ends of the loop are fixed for the whole draw, and every read is checked against the history as it
    // is now: a history that changes length while icons are drawn is never read past its end.
    const int32 First = FirstIndex;
    const int32 Count = InputsToDisplay;
    const float Step = static_cast<float>(IconSize + IconClearance);
    for (int32 Slot = 0; Slot < Count; ++Slot)
    {
        const int32 Index = First + Slot;
        if (!Controller->InputBuffer.IsValidIndex(Index))
        {
            continue;
        }
        const FKVRInput Entry = Controller->InputBuffer[Index];
        const float X = StartX + static_cast<float>(Slot) * Step;
        float Y = DrawDirectionIcon(Entry.Direction, X, BaseY) ? BaseY - Step : BaseY;
        if (static_cast<uint8>(Entry.Attack) > KVRInputAttackButtonMask)
        {
            continue;
        }
        for (const auto& Icon : ButtonIcons)
        {
            if (HasAttackButton(Entry.Attack, Icon.Button))
            {
                (this->*Icon.Draw)(X, Y);
                Y -= Step;
            }
        }
    }
}

bool AKVRHUD::TryBindInputController()
{
    AKVRPlayerController* Controller =
        Cast<AKVRPlayerController>(UGameplayStatics::GetPlayerController(this, InputControllerIndex));
    if (!Controller || !Canvas)
    {
        return false;
    }
    InputController = Controller;
    FirstIndex = Controller->InputBuffer.Num() - InputsToDisplay;
    IconScale = static_cast<float>(Canvas->SizeX) / static_cast<float>(ReferenceWidth);
    StartX = static_cast<float>((ReferenceWidth - InputsToDisplay * (IconSize + IconClearance)) / 2);
    BaseY = static_cast<float>(ReferenceRowHeight + YOffset);
    return true;
}

void AKVRHUD::DrawIcon(float X, float Y, float U, float V)
{
    const float Size = static_cast<float>(IconSize);
    DrawTexture(InputDebugTexture, X, Y, Size, Size, U, V, TileExtent, TileExtent, FLinearColor::White,
                BLEND_Translucent, IconScale, true);
}

bool AKVRHUD::DrawDirectionIcon(EKVRInputDir Direction, float X, float Y)
{
    const int32 Value = static_cast<int32>(Direction);
    if (Value < 1 || Value > static_cast<int32>(std::size(DirectionTiles)))
    {
        return false;
    }
    const FTile& Tile = DirectionTiles[Value - 1];
    DrawIcon(X, Y, Tile.U, Tile.V);
    return true;
}

void AKVRHUD::DrawLightIcon(float X, float Y)
{
    DrawIcon(X, Y, 0.f * TileExtent, ButtonRowV);
}

void AKVRHUD::DrawMediumIcon(float X, float Y)
{
    DrawIcon(X, Y, 1.f * TileExtent, ButtonRowV);
}

void AKVRHUD::DrawHeavyIcon(float X, float Y)
{
    DrawIcon(X, Y, 2.f * TileExtent, ButtonRowV);
}

void AKVRHUD::DrawSpecialIcon(float X, float Y)
{
    DrawIcon(X, Y, 3.f * TileExtent, ButtonRowV);
}
