// UMaterialInterface: what materials and their instances share (blend mode, parameters, relevance).
#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/EngineTypes.h"

class UMaterial;
struct FPrimitiveViewRelevance;

/** The renderer's feature levels; one is ever in use here. */
namespace ERHIFeatureLevel
{
enum Type : uint8
{
    ES3_1,
    SM5,
    Num,
};
}

/** The feature level every scene draws at. */
inline constexpr ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;

/** The passes a material takes part in, fixed by its blend mode (nothing is really shaded). */
struct FMaterialRelevance
{
    bool bOpaque = false;
    bool bMasked = false;
    bool bNormalTranslucency = false;
    bool bDisableDepthTest = false;
    bool bTwoSided = false;

    FMaterialRelevance& operator|=(const FMaterialRelevance& Other);
    bool operator==(const FMaterialRelevance& Other) const = default;
    /** Copies the pass flags into a primitive's view relevance. */
    void SetPrimitiveViewRelevance(FPrimitiveViewRelevance& OutViewRelevance) const;
};

class UMaterialInterface : public UObject
{
    UCLASS_BODY(UMaterialInterface, UObject)

    /** The material at the root of this one's parent chain, or null. */
    virtual UMaterial* GetMaterial() { return nullptr; }
    const UMaterial* GetMaterial() const { return const_cast<UMaterialInterface*>(this)->GetMaterial(); }
    /** Opaque unless a material says otherwise (an instance without a parent draws like the default
     * material). */
    virtual EBlendMode GetBlendMode() const { return BLEND_Opaque; }
    virtual bool IsTwoSided() const { return false; }

    /** The value of a vector parameter (an instance's own, else its parent's, else the material's default);
     *  false when no material in the chain has the parameter. */
    virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;
    virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;

    /** The passes this material takes part in at FeatureLevel. */
    FMaterialRelevance GetRelevance(ERHIFeatureLevel::Type FeatureLevel) const;
    /** The same, callable from any thread (there is only one here). */
    FMaterialRelevance GetRelevance_Concurrent(ERHIFeatureLevel::Type FeatureLevel) const
    {
        return GetRelevance(FeatureLevel);
    }
};
