// UEngine: on-screen messages and the render step that follows each world tick.
#include "Engine/Launch/Engine.h"

#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/Debug/DebugDrawSink.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/HUD/HUD.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"
#include "Engine/Rendering/RenderScene.h"
#include "Engine/World/World.h"

// Keeps a list of on-screen messages and draws one frame of a world. Both AddOnScreenDebugMessage
// overloads end in the uint64 one, which stamps a message with the platform clock and appends it
// or overwrites the one with its key. RenderWorld is static: it works on the world it is given and
// reaches the messages through GEngine, ageing them as its last step. Messages therefore expire by
// real time, whatever the world's own clock does.
UEngine* GEngine = nullptr;

IMPLEMENT_CLASS(UEngine, "/Script/Engine") {}

void UEngine::AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor,
                                      const FString& DebugMessage, bool bNewerOnTop,
                                      const FVector2D& TextScale)
{
    // Widening with the sign turns -1 into the all-ones value that the other overload takes as "no
    // key". Another negative key such as -2 becomes a huge but ordinary key and does replace.
    AddOnScreenDebugMessage(static_cast<uint64>(static_cast<int64>(Key)), TimeToDisplay, DisplayColor,
                            DebugMessage, bNewerOnTop, TextScale);
}

void UEngine::AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor,
                                      const FString& DebugMessage, bool bNewerOnTop,
                                      const FVector2D& TextScale)
{
    FScreenMessageRecord Message;
    Message.Key = Key;
    Message.TimeToDisplay = TimeToDisplay;
    Message.DisplayColor = DisplayColor;
    Message.Text = DebugMessage;
    Message.bNewerOnTop = bNewerOnTop;
    Message.TextScale = TextScale;
    Message.AddedAt = FPlatformTime::Seconds();
    const bool bKeyed = Key != static_cast<uint64>(-1);
    if (bKeyed)
    {
        for (FScreenMessageRecord& Existing : ScreenMessages)
        {
            if (Existing.Key == Key)
            {
                // The new record takes the old one's place in the array, and its fresh AddedAt
                // restarts the display time.
                Existing = Message;
                return;
            }
        }
    }
    ScreenMessages.Add(Message);
}

void UEngine::AgeScreenMessages()
{
    const double Now = FPlatformTime::Seconds();
    // A message added at 10.0 with a time of 2 goes at the first call at or after 12.0; one with a
    // time of 0 goes at the next call.
    ScreenMessages.RemoveAll([Now](const FScreenMessageRecord& Message)
                             { return Now - Message.AddedAt >= static_cast<double>(Message.TimeToDisplay); });
}

void UEngine::RenderWorld(UWorld* World)
{
    if (!IsValid(World))
    {
        return;
    }
    World->GetRenderScene().UpdateDirtyComponents();
    FSceneView View;
    APlayerController* Primary = World->GetFirstPlayerController();
    if (Primary)
    {
        // Without a controller or camera manager, View keeps its default values and the proxies
        // are still drawn.
        if (APlayerCameraManager* Manager = Primary->PlayerCameraManager.Get())
        {
            Manager->UpdateCamera(World->GetDeltaSeconds());
            const FMinimalViewInfo& Info = Manager->GetCameraCacheView();
            View.ViewLocation = Info.Location;
            View.ViewRotation = Info.Rotation;
            View.FOV = Info.FOV;
        }
    }
    UCanvas* Canvas = World->GetCanvas();
    Canvas->Reset();
    if (Primary)
    {
        int32 SizeX = 0;
        int32 SizeY = 0;
        Primary->GetViewportSize(SizeX, SizeY);
        Canvas->SizeX = SizeX;
        Canvas->SizeY = SizeY;
        // Only the primary controller's HUD draws, on the one full-screen canvas.
        if (AHUD* HUD = Primary->GetHUD())
        {
            HUD->PostRender(Canvas);
        }
    }
    FDebugDrawSink& Sink = World->GetDebugDrawSink();
    Sink.BeginMeshElements();
    static FSceneViewFamily Family;
    Family.Views.Reset();
    Family.Views.Add(&View);
    Family.CurrentWorldTime = World->GetTimeSeconds();
    Family.CurrentRealTime = World->GetRealTimeSeconds();
    World->GetRenderScene().DrawProxies(Family, Sink);
    // Family is static but View lives on this call's stack, so its pointer must be dropped before
    // returning.
    Family.Views.Reset();
    if (GEngine)
    {
        GEngine->AgeScreenMessages();
    }
}
