// FInputDispatcher: a world's input step: device events routed to player controllers, key then axis bindings.
#pragma once

#include "Engine/Input/InputCoreTypes.h"

class APlayerController;
class UWorld;
struct FInputDeviceEvent;

class FInputDispatcher
{
public:
    /**
     * Step (1) of a frame: controllers that are new start from their device's state, the frame's events
     * update the devices, then each controller in list order runs its key bindings event by event (key state
     * updated just before) and then its axis bindings. A controller destroyed meanwhile gets nothing more.
     */
    void ProcessInput(UWorld& World);

private:
    void DispatchToController(APlayerController& Controller);
    /** Runs the key bindings matching the event; false once the controller is gone. */
    bool RunKeyBindings(APlayerController& Controller, const FKey& Key, bool bPressed);
    bool ApplyAxisEvent(APlayerController& Controller, const FInputDeviceEvent& Event);
    bool UpdateStickKey(APlayerController& Controller, const FKey& StickKey, bool bDown);
    void RunAxisBindings(APlayerController& Controller);

    TArray<TWeakObjectPtr<APlayerController>> ControllerSnapshot;
};
