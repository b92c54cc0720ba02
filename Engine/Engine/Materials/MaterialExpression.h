// Material-graph nodes as data: UMaterialExpression, its input pins and the parameter nodes materials expose.
#pragma once

#include "CoreUObject/CoreUObject.h"

class UMaterial;
class UMaterialExpression;

/** A node's input pin: the node and output feeding it (unconnected without an expression). */
struct FExpressionInput
{
    USTRUCT_BODY(FExpressionInput)

    UMaterialExpression* Expression = nullptr;
    int32 OutputIndex = 0;
    FName InputName;
    /** Component masking of the connected output (Mask on, then which of R, G, B, A pass). */
    int32 Mask = 0;
    int32 MaskR = 0;
    int32 MaskG = 0;
    int32 MaskB = 0;
    int32 MaskA = 0;

    bool IsConnected() const { return Expression != nullptr; }
    void Connect(int32 InOutputIndex, UMaterialExpression* InExpression);
};

/** A node of a material's graph. Only the graph's data is kept: nothing compiles materials here. */
class UMaterialExpression : public UObject
{
    UCLASS_BODY(UMaterialExpression, UObject)

    /** Position in the editor's graph view. */
    int32 MaterialExpressionEditorX = 0;
    int32 MaterialExpressionEditorY = 0;
    FString Desc;

    /** The material whose graph holds this node (its nearest UMaterial outer), or null. */
    UMaterial* GetMaterial() const;
};

/** A named value a material exposes to its instances. */
class UMaterialExpressionParameter : public UMaterialExpression
{
    UCLASS_BODY(UMaterialExpressionParameter, UMaterialExpression)

    FName ParameterName;
    FName Group;
};

class UMaterialExpressionScalarParameter : public UMaterialExpressionParameter
{
    UCLASS_BODY(UMaterialExpressionScalarParameter, UMaterialExpressionParameter)

    float DefaultValue = 0.f;
};

class UMaterialExpressionVectorParameter : public UMaterialExpressionParameter
{
    UCLASS_BODY(UMaterialExpressionVectorParameter, UMaterialExpressionParameter)

    FLinearColor DefaultValue = FLinearColor(0.f, 0.f, 0.f, 1.f);
};
