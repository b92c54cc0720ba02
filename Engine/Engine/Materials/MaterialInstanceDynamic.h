// Material instances: parameter values over a parent material, and the dynamic ones code creates at run time.
#pragma once

#include "Engine/Materials/MaterialInterface.h"

struct FScalarParameterValue
{
    USTRUCT_BODY(FScalarParameterValue)

    FName ParameterName;
    float ParameterValue = 0.f;
};

struct FVectorParameterValue
{
    USTRUCT_BODY(FVectorParameterValue)

    FName ParameterName;
    FLinearColor ParameterValue;
};

/** Values of a parent's parameters; everything else comes from the parent. */
class UMaterialInstance : public UMaterialInterface
{
    UCLASS_BODY(UMaterialInstance, UMaterialInterface)

    TObjectPtr<UMaterialInterface> Parent;
    TArray<FScalarParameterValue> ScalarParameterValues;
    TArray<FVectorParameterValue> VectorParameterValues;

    using UMaterialInterface::GetMaterial;
    UMaterial* GetMaterial() override;
    EBlendMode GetBlendMode() const override;
    bool IsTwoSided() const override;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
};

/** An instance authored as content. */
class UMaterialInstanceConstant : public UMaterialInstance
{
    UCLASS_BODY(UMaterialInstanceConstant, UMaterialInstance)
};

/** An instance made by code, whose values code sets while it runs. */
class UMaterialInstanceDynamic : public UMaterialInstance
{
    UCLASS_BODY(UMaterialInstanceDynamic, UMaterialInstance)

    /**
     * A new instance of ParentMaterial owned by InOuter (the transient package when null). A null parent
     * stays null: the instance still takes values and draws like the default material.
     */
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                            FName Name = NAME_None);

    /** Sets the instance's own value, whether or not the parent has the parameter. */
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetScalarParameterValue(FName ParameterName, float Value);
    /** The value in force, 0 when nothing in the chain has the parameter. */
    float K2_GetScalarParameterValue(FName ParameterName) const;
    FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
    /** Drops the instance's own values, so the parent's show again. */
    void ClearParameterValues();
};
