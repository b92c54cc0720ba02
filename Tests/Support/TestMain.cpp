// The test runner: starts the modules as a program would, with the simulated clock and a fixed seed.
#include "Core/CoreMinimal.h"

#include <gtest/gtest.h>

// Suites that link the object model start its modules; Core-only suites have no module manager.
void StartTestModules() __attribute__((weak));

int main(int ArgC, char** ArgV)
{
    ::testing::InitGoogleTest(&ArgC, ArgV);
    FPlatformTime::SetSimulated(true);
    FMath::RandInit(0);
    if (StartTestModules)
    {
        StartTestModules();
    }
    return RUN_ALL_TESTS();
}
