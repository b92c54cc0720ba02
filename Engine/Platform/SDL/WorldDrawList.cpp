// The world and the canvas flattened into the draw list.
#include "Platform/SDL/WorldDrawList.h"

#include "Animation/SkeletalMeshComponent.h"
#include "Engine/Camera/PlayerCameraManager.h"
#include "Engine/Components/BoxComponent.h"
#include "Engine/Components/CapsuleComponent.h"
#include "Engine/Components/SphereComponent.h"
#include "Engine/Debug/DebugDrawSink.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/HUD/Canvas.h"
#include "Engine/Launch/Engine.h"
#include "Engine/World/World.h"

namespace
{
/** Points on each half circle of a capsule or circle outline. */
constexpr int32 ArcSegments = 12;
/** How far either side of the camera the floor line reaches, in world units. */
constexpr float FloorHalfLength = 4000.f;
/** Half the size of a joint's square, in pixels. */
constexpr float JointHalfSize = 3.f;
// How far the second line of a bone is shifted to the right, in viewport pixels.
constexpr float BoneLineOffset = 1.f;
const FColor FloorColor(90, 96, 110);
const FColor GroundColor(40, 44, 56);
// Replaces a message colour whose alpha is 0, which would draw nothing.
const FColor MessageColorFallback(255, 255, 255);
// Messages are stacked downwards from MessageTop: the first at 140, the second at 160, the third
// at 180.
constexpr float MessageLineHeight = 20.f;
constexpr float MessageTop = 140.f;
constexpr float MessageLeft = 16.f;

/** The camera's view and its screen axes in the world. */
struct FViewFrame
{
    // Every projection follows this pointer without a test, so a frame has to come from
    // MakeViewFrame, which sets it.
    const APlayerController* Controller = nullptr;
    FVector Right = FVector::RightVector;
    FVector Up = FVector::UpVector;
    FVector Location = FVector::ZeroVector;
};

FViewFrame MakeViewFrame(const APlayerController& Controller)
{
    FViewFrame Frame;
    Frame.Controller = &Controller;
    // Without a camera manager the frame keeps the world's own axes and the origin as its
    // location.
    if (const APlayerCameraManager* Manager = Controller.PlayerCameraManager.Get())
    {
        const FMinimalViewInfo& View = Manager->GetCameraCacheView();
        Frame.Right = View.Rotation.RotateVector(FVector::RightVector);
        Frame.Up = View.Rotation.RotateVector(FVector::UpVector);
        Frame.Location = View.Location;
    }
    return Frame;
}

void AddWorldLine(FDrawList& Out, const FViewFrame& View, const FVector& From, const FVector& To,
                  const FColor& Color)
{
    FVector2D A;
    FVector2D B;
    // Both ends must project. If either fails the whole line is left out, as nothing here clips it
    // to its visible part.
    if (ProjectToViewport(*View.Controller, From, A) && ProjectToViewport(*View.Controller, To, B))
    {
        Out.AddLine(A, B, Color);
    }
}

void AddWorldPolyline(FDrawList& Out, const FViewFrame& View, const TArray<FVector>& Points,
                      const FColor& Color)
{
    // The remainder joins the last point to the first, so the outline is always closed and callers
    // must not repeat the first point.
    for (int32 Index = 0; Index < Points.Num(); ++Index)
    {
        AddWorldLine(Out, View, Points[Index], Points[(Index + 1) % Points.Num()], Color);
    }
}

/** A capsule's silhouette in the plane of its axis and the screen's horizontal. */
void AddCapsule(FDrawList& Out, const FViewFrame& View, const FVector& Center, const FVector& Axis,
                float Radius, float HalfHeight, const FColor& Color)
{
    // Takes away the part of the screen's right that runs along Axis (the operator | is the dot
    // product), which leaves a direction square to it. This holds only when Axis has length 1.
    FVector Side = View.Right - Axis * (View.Right | Axis);
    // A capsule lying along the screen's horizontal leaves nothing to normalise, so the camera's
    // up serves as its side.
    Side = Side.IsNearlyZero() ? View.Up : Side.GetSafeNormal();
    // HalfHeight includes the round cap: 88 with a radius of 34 leaves 54 from the centre to each
    // cap's centre. When the radius is the larger the result is 0 and the outline becomes a
    // circle.
    const float Straight = FMath::Max(HalfHeight - Radius, 0.f);
    const FVector Top = Center + Axis * Straight;
    const FVector Bottom = Center - Axis * Straight;
    TArray<FVector> Points;
    Points.Reserve(2 * (ArcSegments + 1));
    // The top cap runs from +Side at step 0 over the tip at step 6 to -Side at step 12, which is
    // 13 points.
    for (int32 Step = 0; Step <= ArcSegments; ++Step)
    {
        const float Angle = PI * static_cast<float>(Step) / static_cast<float>(ArcSegments);
        Points.Add(Top + Side * (Radius * FMath::Cos(Angle)) + Axis * (Radius * FMath::Sin(Angle)));
    }
    // The bottom cap starts at -Side, where the top one ended, so the line between them is one
    // straight flank; the closing line is the other. Starting from +Side would make the flanks
    // cross.
    for (int32 Step = 0; Step <= ArcSegments; ++Step)
    {
        const float Angle = PI * static_cast<float>(Step) / static_cast<float>(ArcSegments);
        Points.Add(Bottom - Side * (Radius * FMath::Cos(Angle)) - Axis * (Radius * FMath::Sin(Angle)));
    }
    AddWorldPolyline(Out, View, Points, Color);
}

// Draws a sphere as one circle in the plane of the camera's right and up, so it faces the viewer
// from any direction.
void AddCircle(FDrawList& Out, const FViewFrame& View, const FVector& Center, float Radius,
               const FColor& Color)
{
    TArray<FVector> Points;
    Points.Reserve(2 * ArcSegments);
    // Stops before the full turn: the 24 points are 15 degrees apart, and a 25th would fall on the
    // first, which the polyline joins by itself.
    for (int32 Step = 0; Step < 2 * ArcSegments; ++Step)
    {
        const float Angle = PI * static_cast<float>(Step) / static_cast<float>(ArcSegments);
        Points.Add(Center + View.Right * (Radius * FMath::Cos(Angle)) +
                   View.Up * (Radius * FMath::Sin(Angle)));
    }
    AddWorldPolyline(Out, View, Points, Color);
}

void AddBox(FDrawList& Out, const FViewFrame& View, const FVector& Center, const FVector& Extent,
            const FQuat& Rotation, const FColor& Color)
{
    FVector Corners[8];
    for (int32 Index = 0; Index < 8; ++Index)
    {
        // Each bit of Index picks the sign on one axis. Index 5 (binary 101) is +X, -Y, +Z.
        const FVector Local((Index & 1) ? Extent.X : -Extent.X, (Index & 2) ? Extent.Y : -Extent.Y,
                            (Index & 4) ? Extent.Z : -Extent.Z);
        Corners[Index] = Center + Rotation.RotateVector(Local);
    }
    for (int32 Index = 0; Index < 8; ++Index)
    {
        for (int32 Bit = 1; Bit < 8; Bit <<= 1)
        {
            // Corners that differ in one bit share an edge. Drawing only from the corner where the
            // bit is clear gives each of the 12 edges once: corner 0 draws three, corner 7 none.
            if (!(Index & Bit))
            {
                AddWorldLine(Out, View, Corners[Index], Corners[Index | Bit], Color);
            }
        }
    }
}

void AddFloor(FDrawList& Out, const FViewFrame& View)
{
    // The line lies along the world's X axis at Y 0 and Z 0. It is centred on the camera's X, so
    // it moves along with the camera.
    const FVector Left(View.Location.X - FloorHalfLength, 0.f, 0.f);
    const FVector Right(View.Location.X + FloorHalfLength, 0.f, 0.f);
    FVector2D A;
    FVector2D B;
    if (!ProjectToViewport(*View.Controller, Left, A) || !ProjectToViewport(*View.Controller, Right, B))
    {
        return;
    }
    // Screen Y grows downwards, so the smaller value is the higher end, and the ground starts
    // there even if the line is tilted. With a height of 1080 and a floor at 700 the rectangle is
    // 380 high.
    const float FloorY = FMath::Min(A.Y, B.Y);
    if (FloorY < static_cast<float>(Out.Height))
    {
        Out.AddRect(0.f, FloorY, static_cast<float>(Out.Width), static_cast<float>(Out.Height) - FloorY,
                    GroundColor);
    }
    // Added after the ground, since items are drawn in order and the rectangle would otherwise
    // cover part of the line.
    Out.AddLine(A, B, FloorColor);
}

void AddSkeleton(FDrawList& Out, const FViewFrame& View, const USkeletalMeshComponent& Mesh,
                 const FColor& Color)
{
    const TArray<FTransform>& Bones = Mesh.GetComponentSpaceTransforms();
    const FReferenceSkeleton& Reference = Mesh.GetBoneContainer().GetReferenceSkeleton();
    const FTransform& ToWorld = Mesh.GetComponentTransform();
    for (int32 Bone = 0; Bone < Bones.Num(); ++Bone)
    {
        // The bone transforms are already relative to the component and not to the parent bone, so
        // a single transform takes a joint to the world.
        const FVector Joint = ToWorld.TransformPosition(Bones[Bone].GetLocation());
        const int32 Parent = Reference.GetParentIndex(Bone);
        // A bone without a valid parent, such as the root, gets its joint square but no line.
        if (Bones.IsValidIndex(Parent))
        {
            const FVector ParentJoint = ToWorld.TransformPosition(Bones[Parent].GetLocation());
            AddWorldLine(Out, View, ParentJoint, Joint, Color);
            // A second line a pixel over makes the limbs readable at any window size.
            FVector2D A;
            FVector2D B;
            if (ProjectToViewport(*View.Controller, ParentJoint, A) &&
                ProjectToViewport(*View.Controller, Joint, B))
            {
                // The shift is applied after projection, so the pair of lines stays equally far
                // apart whatever the distance to the camera.
                Out.AddLine(A + FVector2D(BoneLineOffset, 0.f), B + FVector2D(BoneLineOffset, 0.f), Color);
            }
        }
        FVector2D Screen;
        if (ProjectToViewport(*View.Controller, Joint, Screen))
        {
            Out.AddRect(Screen.X - JointHalfSize, Screen.Y - JointHalfSize, 2.f * JointHalfSize,
                        2.f * JointHalfSize, Color);
        }
    }
}

void AddShapeComponent(FDrawList& Out, const FViewFrame& View, const UShapeComponent& Shape,
                       const FColor& Color)
{
    const FVector Center = Shape.GetComponentLocation();
    // The casts pick the outline by shape type; a shape that is none of the three adds nothing.
    if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(&Shape))
    {
        AddCapsule(Out, View, Center, Shape.GetUpVector(), Capsule->GetScaledCapsuleRadius(),
                   Capsule->GetScaledCapsuleHalfHeight(), Color);
    }
    else if (const UBoxComponent* Box = Cast<UBoxComponent>(&Shape))
    {
        AddBox(Out, View, Center, Box->GetScaledBoxExtent(), Shape.GetComponentTransform().GetRotation(),
               Color);
    }
    else if (const USphereComponent* Sphere = Cast<USphereComponent>(&Shape))
    {
        AddCircle(Out, View, Center, Sphere->GetScaledSphereRadius(), Color);
    }
}

bool IsDrawn(const USceneComponent& Component)
{
    return Component.IsVisible() && !Component.bHiddenInGame;
}

void AddActor(FDrawList& Out, const FViewFrame& View, const AActor& Actor, const FWorldDrawOptions& Options)
{
    if (Actor.IsHidden())
    {
        return;
    }
    // The callback, when there is one, decides the colour for the whole actor, its skeletons and
    // its shapes alike; the default is used only without one.
    const FColor Color = Options.ActorColor ? Options.ActorColor(Actor) : Options.ActorDefaultColor;
    TArray<USkeletalMeshComponent*> Meshes;
    Actor.GetComponents(Meshes);
    for (const USkeletalMeshComponent* Mesh : Meshes)
    {
        if (IsDrawn(*Mesh))
        {
            AddSkeleton(Out, View, *Mesh, Color);
        }
    }
    TArray<UShapeComponent*> Shapes;
    Actor.GetComponents(Shapes);
    for (const UShapeComponent* Shape : Shapes)
    {
        const bool bRootCapsule = Shape == Actor.GetRootComponent() && Shape->IsA<UCapsuleComponent>();
        // The root capsule is the fighter's body; every other shape is a hitbox, hurtbox or trigger.
        if (bRootCapsule)
        {
            // Drawn without asking IsDrawn or bShowDebugShapes, so the body shows even when its
            // capsule component is itself hidden. Only a hidden actor leaves it out.
            AddShapeComponent(Out, View, *Shape, Color);
        }
        else if (Options.bShowDebugShapes && IsDrawn(*Shape))
        {
            AddShapeComponent(Out, View, *Shape, Color.WithAlpha(160));
        }
    }
}

void AddDebugShapes(FDrawList& Out, const FViewFrame& View, const FDebugDrawSink& Sink)
{
    for (const FDebugShapeRecord& Shape : Sink.GetShapes())
    {
        switch (Shape.Kind)
        {
        case FDebugShapeRecord::EKind::Line:
            AddWorldLine(Out, View, Shape.Start, Shape.End, Shape.Color);
            break;
        case FDebugShapeRecord::EKind::Box:
            AddBox(Out, View, Shape.Center, Shape.Extent, Shape.Rotation, Shape.Color);
            break;
        case FDebugShapeRecord::EKind::Capsule:
            // Turning the unit up vector by the shape's rotation gives the unit axis that
            // AddCapsule relies on.
            AddCapsule(Out, View, Shape.Center, Shape.Rotation.RotateVector(FVector::UpVector), Shape.Radius,
                       Shape.HalfHeight, Shape.Color);
            break;
        case FDebugShapeRecord::EKind::Sphere:
            AddCircle(Out, View, Shape.Center, Shape.Radius, Shape.Color);
            break;
        }
    }
    for (const FMeshElementRecord& Element : Sink.GetMeshElements())
    {
        const FColor Color = Element.Color.ToFColor(true);
        // The indices are read in pairs for lines and in threes for triangles, and a triangle is
        // drawn as its three edges.
        const int32 Stride = Element.bLines ? 2 : 3;
        // The condition drops an incomplete last group: with 7 indices and a stride of 3, groups
        // start at 0 and 3 and the seventh index is ignored.
        for (int32 First = 0; First + Stride <= Element.Indices.Num(); First += Stride)
        {
            for (int32 Corner = 0; Corner < Stride; ++Corner)
            {
                const uint32 From = Element.Indices[First + Corner];
                const uint32 To = Element.Indices[First + (Corner + 1) % Stride];
                // An edge with an index past the vertices is skipped by itself; the other edges of
                // its triangle are still drawn.
                if (From < static_cast<uint32>(Element.Vertices.Num()) &&
                    To < static_cast<uint32>(Element.Vertices.Num()))
                {
                    AddWorldLine(Out, View, Element.Vertices[static_cast<int32>(From)].Position,
                                 Element.Vertices[static_cast<int32>(To)].Position, Color);
                }
                // A pair has one edge. The second corner would wrap round and draw the same line
                // backwards.
                if (Stride == 2)
                {
                    break;
                }
            }
        }
    }
}

void AddCanvas(FDrawList& Out, const UCanvas& Canvas)
{
    // Canvas records are already in screen coordinates, so they are copied over without
    // projection.
    for (const FCanvasDrawRecord& Record : Canvas.GetDrawRecords())
    {
        const FColor Color = Record.Tint.ToFColor(true);
        switch (Record.Kind)
        {
        case FCanvasDrawRecord::EKind::Rect:
            Out.AddRect(Record.X, Record.Y, Record.Width, Record.Height, Color);
            break;
        case FCanvasDrawRecord::EKind::Texture:
            // Icons are drawn as their tinted tile with an outline: there is no image decoding here.
            Out.AddRect(Record.X, Record.Y, Record.Width, Record.Height, Color.WithAlpha(Color.A / 2));
            Out.AddRectOutline(Record.X, Record.Y, Record.Width, Record.Height, Color);
            break;
        case FCanvasDrawRecord::EKind::Text:
            Out.AddText(Record.Text, Record.X, Record.Y, Color);
            break;
        }
    }
}

void AddScreenMessages(FDrawList& Out)
{
    if (!GEngine)
    {
        return;
    }
    float Y = MessageTop;
    for (const FScreenMessageRecord& Message : GEngine->GetScreenMessages())
    {
        const FColor Color = Message.DisplayColor.A ? Message.DisplayColor : MessageColorFallback;
        // A scale of zero or less is taken as unset and becomes 1. Only X matters, as AddText
        // takes a single factor.
        Out.AddText(Message.Text, MessageLeft, Y, Color,
                    Message.TextScale.X > 0.f ? Message.TextScale.X : 1.f);
        Y += MessageLineHeight;
    }
}
} // namespace

void FDrawList::AddLine(const FVector2D& From, const FVector2D& To, const FColor& Color)
{
    // The reference points into the array's storage, so it must not be kept past the next item
    // added.
    FDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FDrawItem::EKind::Line;
    Item.A = From;
    // What B means depends on the kind: the end point of a line, the size of a rectangle, the
    // scale of a text.
    Item.B = To;
    Item.Color = Color;
}

void FDrawList::AddRect(float X, float Y, float W, float H, const FColor& Color)
{
    FDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FDrawItem::EKind::Rect;
    Item.A = FVector2D(X, Y);
    Item.B = FVector2D(W, H);
    Item.Color = Color;
}

void FDrawList::AddRectOutline(float X, float Y, float W, float H, const FColor& Color)
{
    // The corners go round the rectangle in order. Any other order would draw diagonals instead of
    // the four sides.
    const TArray<FVector2D> Corners{FVector2D(X, Y), FVector2D(X + W, Y), FVector2D(X + W, Y + H),
                                    FVector2D(X, Y + H)};
    AddPolyline(Corners, Color, true);
}

void FDrawList::AddText(const FString& Text, float X, float Y, const FColor& Color, float Scale)
{
    FDrawItem& Item = Items.Emplace_GetRef();
    Item.Kind = FDrawItem::EKind::Text;
    Item.A = FVector2D(X, Y);
    Item.B = FVector2D(Scale, Scale);
    Item.Color = Color;
    Item.Text = Text;
}

void FDrawList::AddPolyline(const TArray<FVector2D>& Points, const FColor& Color, bool bClosed)
{
    // An open line of n points has n - 1 segments, a closed one n. An empty list gives 0 or -1, so
    // the loop does not run and the remainder by zero is never reached.
    const int32 Count = bClosed ? Points.Num() : Points.Num() - 1;
    for (int32 Index = 0; Index < Count; ++Index)
    {
        AddLine(Points[Index], Points[(Index + 1) % Points.Num()], Color);
    }
}

bool ProjectToViewport(const APlayerController& Controller, const FVector& WorldLocation,
                       FVector2D& OutScreen)
{
    return Controller.ProjectWorldLocationToScreen(WorldLocation, OutScreen);
}

void BuildWorldDrawList(UWorld& World, const FWorldDrawOptions& Options, FDrawList& Out)
{
    // Whatever the list held is dropped, so extra items have to be added after this call.
    Out.Reset();
    const APlayerController* Primary = World.GetFirstPlayerController();
    UCanvas* Canvas = World.GetCanvas();
    int32 SizeX = Canvas ? Canvas->SizeX : 0;
    int32 SizeY = Canvas ? Canvas->SizeY : 0;
    if (Primary)
    {
        // The canvas size above is the starting value, and it remains the size used when there is
        // no player controller.
        Primary->GetViewportSize(SizeX, SizeY);
    }
    // The size has to be set before AddFloor, which reads it to fill the ground down to the bottom
    // edge.
    Out.Width = SizeX;
    Out.Height = SizeY;
    // Without a controller or camera nothing can be projected, so the world is left out; the
    // canvas and the messages are still added.
    if (Primary && Primary->PlayerCameraManager.Get())
    {
        const FViewFrame View = MakeViewFrame(*Primary);
        // Items are drawn in the order they are added, so the floor comes first, then the actors
        // and debug shapes, with the canvas and messages on top.
        AddFloor(Out, View);
        for (const AActor* Actor : World.GetActors())
        {
            if (IsValid(Actor))
            {
                AddActor(Out, View, *Actor, Options);
            }
        }
        if (Options.bShowDebugShapes)
        {
            AddDebugShapes(Out, View, World.GetDebugDrawSink());
        }
    }
    if (Canvas)
    {
        AddCanvas(Out, *Canvas);
    }
    AddScreenMessages(Out);
}
