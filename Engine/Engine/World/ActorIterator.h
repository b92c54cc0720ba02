// TActorIterator: the live actors of a class in one world, in spawn order, over a snapshot.
#pragma once

#include "Engine/GameFramework/Actor.h"
#include "Engine/World/World.h"

template <typename T>
class TActorIterator
{
public:
    explicit TActorIterator(const UWorld* World, UClass* Class = T::StaticClass())
    {
        if (World)
        {
            World->GetActorsOfClass(Class, Actors);
        }
        SkipDead();
    }

    explicit operator bool() const { return Index < Actors.Num(); }
    TActorIterator& operator++()
    {
        ++Index;
        SkipDead();
        return *this;
    }
    T* operator*() const { return static_cast<T*>(Actors[Index]); }
    T* operator->() const { return static_cast<T*>(Actors[Index]); }

private:
    /** Actors destroyed during the walk are passed over. */
    void SkipDead()
    {
        while (Index < Actors.Num() && !IsValid(Actors[Index]))
        {
            ++Index;
        }
    }

    TArray<AActor*> Actors;
    int32 Index = 0;
};
