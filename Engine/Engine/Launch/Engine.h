// UEngine and GEngine: on-screen debug messages (kept for their time in real seconds) and the render step.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UWorld;

/** One on-screen message. */
struct FScreenMessageRecord
{
    uint64 Key = static_cast<uint64>(-1);
    float TimeToDisplay = 0.f;
    FColor DisplayColor;
    FString Text;
    bool bNewerOnTop = true;
    FVector2D TextScale = FVector2D(1.f, 1.f);
    /** Real seconds (platform clock) when added. */
    double AddedAt = 0.0;
};

class UEngine : public UObject
{
    UCLASS_BODY(UEngine, UObject)

    /**
     * Key -1 always adds a message; a key ≥ 0 replaces that key's message. Each is kept for TimeToDisplay
     * seconds of real time.
     */
    void AddOnScreenDebugMessage(int32 Key, float TimeToDisplay, FColor DisplayColor,
                                 const FString& DebugMessage, bool bNewerOnTop = true,
                                 const FVector2D& TextScale = FVector2D(1.f, 1.f));
    void AddOnScreenDebugMessage(uint64 Key, float TimeToDisplay, FColor DisplayColor,
                                 const FString& DebugMessage, bool bNewerOnTop = true,
                                 const FVector2D& TextScale = FVector2D(1.f, 1.f));
    /** *test*: the messages alive, in the order they were added. */
    const TArray<FScreenMessageRecord>& GetScreenMessages() const { return ScreenMessages; }
    void ClearOnScreenDebugMessages() { ScreenMessages.Reset(); }
    /** Drops the messages whose time is over (the render step calls this). */
    void AgeScreenMessages();

    /**
     * The render step (changes no game state): rebuilds dirty render states, the primary controller's
     * camera manager takes its view, its HUD draws on the world canvas, scene proxies draw into the debug
     * sink, on-screen messages age.
     */
    static void RenderWorld(UWorld* World);

private:
    TArray<FScreenMessageRecord> ScreenMessages;
};

/** The engine of the running program; null in unit tests unless a test makes one. */
extern UEngine* GEngine;
