// Debug drawing into the world's sink, and the ageing of what was drawn.
#include "Engine/Debug/DebugDrawSink.h"
#include "Engine/Debug/DrawDebugHelpers.h"
#include "Engine/World/World.h"

// Turns each draw call into a record in the world's sink and later removes the records whose time
// is over. The DrawDebug functions fill in the fields of their own shape, then Record adds the
// shared style, lifetime and draw time. AgeShapes compares that draw time with WorldTime, so the
// caller must pass a time from the same clock.
void FDebugDrawSink::AgeShapes(double WorldTime)
{
    Shapes.RemoveAll(
        [WorldTime](const FDebugShapeRecord& Shape)
        {
            if (Shape.bPersistent)
            {
                // Persistence beats LifeTime, so ageing leaves these shapes for Clear to remove.
                return false;
            }
            if (Shape.LifeTime <= 0.f)
            {
                // The comparison is strict: a shape drawn at 2.0 survives ageing at 2.0 and goes
                // at the first later time. While world time stands still, it stays.
                return Shape.DrawTime < WorldTime;
            }
            // Reaching the life is enough: drawn at 10 with LifeTime 2, a shape is kept at 11.5
            // and dropped at 12.
            return WorldTime - Shape.DrawTime >= static_cast<double>(Shape.LifeTime);
        });
}

namespace
{
void Record(const UWorld* InWorld, FDebugShapeRecord& Shape, const FColor& Color, bool bPersistent,
            float LifeTime, uint8 DepthPriority, float Thickness)
{
    // Without a world there is neither clock nor sink, so the draw is dropped and callers need no
    // null check.
    if (!InWorld)
    {
        return;
    }
    Shape.Color = Color;
    Shape.bPersistent = bPersistent;
    Shape.LifeTime = LifeTime;
    Shape.DepthPriority = DepthPriority;
    Shape.Thickness = Thickness;
    Shape.DrawTime = InWorld->GetTimeSeconds();
    InWorld->GetDebugDrawSink().AddShape(Shape);
}
} // namespace

void DrawDebugLine(const UWorld* InWorld, const FVector& LineStart, const FVector& LineEnd,
                   const FColor& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority,
                   float Thickness)
{
    // Fields a line does not use keep their defaults, so a reader of the record has to look at
    // Kind first.
    FDebugShapeRecord Shape;
    Shape.Kind = FDebugShapeRecord::EKind::Line;
    Shape.Start = LineStart;
    Shape.End = LineEnd;
    Record(InWorld, Shape, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}

void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FColor& Color,
                  bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
    // The identity rotation selects the overload below, which does the recording.
    DrawDebugBox(InWorld, Center, Extent, FQuat::Identity, Color, bPersistentLines, LifeTime, DepthPriority,
                 Thickness);
}

void DrawDebugBox(const UWorld* InWorld, const FVector& Center, const FVector& Extent, const FQuat& Rotation,
                  const FColor& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority,
                  float Thickness)
{
    FDebugShapeRecord Shape;
    Shape.Kind = FDebugShapeRecord::EKind::Box;
    Shape.Center = Center;
    Shape.Extent = Extent;
    Shape.Rotation = Rotation;
    Record(InWorld, Shape, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}

void DrawDebugCapsule(const UWorld* InWorld, const FVector& Center, float HalfHeight, float Radius,
                      const FQuat& Rotation, const FColor& Color, bool bPersistentLines, float LifeTime,
                      uint8 DepthPriority, float Thickness)
{
    FDebugShapeRecord Shape;
    Shape.Kind = FDebugShapeRecord::EKind::Capsule;
    Shape.Center = Center;
    Shape.HalfHeight = HalfHeight;
    Shape.Radius = Radius;
    Shape.Rotation = Rotation;
    Record(InWorld, Shape, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}

void DrawDebugSphere(const UWorld* InWorld, const FVector& Center, float Radius, int32 Segments,
                     const FColor& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority,
                     float Thickness)
{
    FDebugShapeRecord Shape;
    Shape.Kind = FDebugShapeRecord::EKind::Sphere;
    Shape.Center = Center;
    Shape.Radius = Radius;
    Shape.Segments = Segments;
    Record(InWorld, Shape, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}
