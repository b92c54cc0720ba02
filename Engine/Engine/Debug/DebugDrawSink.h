// FDebugDrawSink: a world's record of debug shapes and scene-proxy elements, read by tests and drawn by
// kvr-play.
#pragma once

#include "Core/CoreMinimal.h"

/** One debug shape; a negative life time means one frame unless persistent. */
struct FDebugShapeRecord
{
    enum class EKind : uint8
    {
        Line,
        Box,
        Capsule,
        Sphere,
    };

    EKind Kind = EKind::Line;
    FVector Start;
    FVector End;
    FVector Center;
    FVector Extent;
    FQuat Rotation = FQuat::Identity;
    float Radius = 0.f;
    float HalfHeight = 0.f;
    int32 Segments = 0;
    FColor Color;
    bool bPersistent = false;
    float LifeTime = -1.f;
    float Thickness = 0.f;
    uint8 DepthPriority = 0;
    /** World time when drawn (seconds since play began). */
    double DrawTime = 0.0;
};

/** A vertex of a dynamic mesh element. */
struct FDynamicMeshVertex
{
    FVector Position;
    FVector2D TextureCoordinate;
    FColor Color = FColor::White;

    FDynamicMeshVertex() = default;
    explicit FDynamicMeshVertex(const FVector& InPosition) : Position(InPosition) {}
    FDynamicMeshVertex(const FVector& InPosition, const FVector2D& InUV, const FColor& InColor)
        : Position(InPosition), TextureCoordinate(InUV), Color(InColor)
    {
    }
};

/** One mesh or line batch a scene proxy drew at a render step. */
struct FMeshElementRecord
{
    const void* Proxy = nullptr;
    TArray<FDynamicMeshVertex> Vertices;
    TArray<uint32> Indices;
    FLinearColor Color = FLinearColor::White;
    /** Lines (two indices each) rather than triangles. */
    bool bLines = false;
};

class FDebugDrawSink
{
public:
    void AddShape(const FDebugShapeRecord& Shape) { Shapes.Add(Shape); }
    /** Shapes drawn and still alive, in draw order. */
    const TArray<FDebugShapeRecord>& GetShapes() const { return Shapes; }
    /** Drops shapes whose time is over: one-frame shapes at the next frame, timed ones after their life. */
    void AgeShapes(double WorldTime);

    /** Scene-proxy elements of the last render step. */
    const TArray<FMeshElementRecord>& GetMeshElements() const { return MeshElements; }
    FMeshElementRecord& AddMeshElement() { return MeshElements.Emplace_GetRef(); }
    void BeginMeshElements() { MeshElements.Reset(); }

    void Clear()
    {
        Shapes.Reset();
        MeshElements.Reset();
    }

private:
    TArray<FDebugShapeRecord> Shapes;
    TArray<FMeshElementRecord> MeshElements;
};
