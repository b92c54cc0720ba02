// UMaterial: a material asset's blend mode, its graph of expressions and the parameters it exposes.
#pragma once

#include "Engine/Materials/MaterialExpression.h"
#include "Engine/Materials/MaterialInterface.h"

class UMaterial : public UMaterialInterface
{
    UCLASS_BODY(UMaterial, UMaterialInterface)

    EBlendMode BlendMode = BLEND_Opaque;
    bool TwoSided = false;
    /** The graph's nodes; parameter nodes name the values instances may override. */
    TArray<UMaterialExpression*> Expressions;
    /** The graph's outputs. */
    FExpressionInput BaseColor;
    FExpressionInput EmissiveColor;
    FExpressionInput Opacity;

    using UMaterialInterface::GetMaterial;
    UMaterial* GetMaterial() override { return this; }
    EBlendMode GetBlendMode() const override { return BlendMode; }
    bool IsTwoSided() const override { return TwoSided; }
    /** The default of the named vector parameter node; false when the graph has none. */
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;

    /** The first parameter node of class T named ParameterName, or null. */
    template <typename T>
    const T* FindParameterExpression(FName ParameterName) const
    {
        for (const UMaterialExpression* Expression : Expressions)
        {
            const T* Parameter = Cast<T>(Expression);
            if (Parameter && Parameter->ParameterName == ParameterName)
            {
                return Parameter;
            }
        }
        return nullptr;
    }
};
