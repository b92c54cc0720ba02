// The engine's lifetime and the fixed step, shared by the headless and the windowed drivers.
#include "Engine/Launch/PlatformDriver.h"

#include "Core/HAL/PlatformTime.h"

void FPlatformDriver::PrepareEngine()
{
    StartPlatform();
    FPlatformTime::SetSimulated(true);
    FPlatformTime::SetSeconds(FPlatformTime::Origin);
    FInputDeviceHub::Get().RegisterDevice(&InputDevice);
    if (!Engine)
    {
        Engine = NewObject<UGameEngine>();
    }
    GEngine = Engine;
}

bool FPlatformDriver::Start(const FGameStartParameters& Parameters)
{
    PrepareEngine();
    return Engine->Start(Parameters);
}

bool FPlatformDriver::StartProject(const FString& ConfigPath)
{
    PrepareEngine();
    return Engine->StartProject(ConfigPath);
}

void FPlatformDriver::RunFrame()
{
    if (!Engine)
    {
        return;
    }
    FPlatformTime::AdvanceSeconds(FixedStepSeconds);
    // The world's input step polls the device when the frame begins.
    Engine->TickFrame(FixedStepSeconds);
    OnFrameTicked();
}

void FPlatformDriver::RunFrames(int32 Count)
{
    for (int32 Frame = 0; Frame < Count; ++Frame)
    {
        RunFrame();
    }
}

void FPlatformDriver::ShutdownEngine()
{
    if (!Engine)
    {
        return;
    }
    Engine->Shutdown();
    FInputDeviceHub::Get().UnregisterDevice(&InputDevice);
    if (GEngine == Engine)
    {
        GEngine = nullptr;
    }
    Engine->MarkPendingKill();
    Engine = nullptr;
    PurgePendingKillObjects();
}
