// What every platform driver does the same way: the engine's lifetime on the simulated clock and the fixed
// step, with hooks for what the platform adds around them.
#pragma once

#include "Core/Misc/FixedStep.h"
#include "Engine/Input/InputDevices.h"
#include "Engine/Launch/GameEngine.h"

/**
 * Owns the game engine object. Starting sets the simulated clock to its origin and registers the platform's
 * input device; each frame advances the clock by the fixed step and ticks the engine, so the world never
 * sees the wall clock, whatever the platform.
 */
class FPlatformDriver
{
public:
    /** The game's fixed step, under the driver's name for it. */
    static constexpr float FixedStepSeconds = ::FixedStepSeconds;

    virtual ~FPlatformDriver() = default;
    FPlatformDriver(const FPlatformDriver&) = delete;
    FPlatformDriver& operator=(const FPlatformDriver&) = delete;

    /** Starts the engine with Parameters on the simulated clock (from its origin). */
    bool Start(const FGameStartParameters& Parameters);
    /**
     * As Start, from the project configuration at ConfigPath (see UGameEngine::StartProject). False when the
     * configuration or its start stage cannot be used; the reasons are the content loader's errors.
     */
    bool StartProject(const FString& ConfigPath = UProjectSettings::DefaultConfigPath);
    /** One fixed step (nothing before a start). */
    void RunFrame();
    void RunFrames(int32 Count);

    UGameEngine* GetEngine() const { return Engine; }

protected:
    /** Device is the platform's own input device, registered while the engine runs. */
    explicit FPlatformDriver(IInputDevice& Device) : InputDevice(Device) {}

    /** What the platform starts before the engine (called at each start). */
    virtual void StartPlatform() {}
    /** What the platform does after each fixed step. */
    virtual void OnFrameTicked() {}
    /** Ends the engine and unregisters the device; nothing when the engine never started. */
    void ShutdownEngine();

private:
    /** The clock, the device and the engine object, ready for either start. */
    void PrepareEngine();

    UGameEngine* Engine = nullptr;
    IInputDevice& InputDevice;
};
