// UTzAddLayerExpression: a material-graph node that adds one shading layer to a material.
#pragma once

#include "Engine/Materials/MaterialExpression.h"

/** The lighting layer the expression adds to. */
enum class ETzMaterialExpressionLayerType : uint8
{
    Shadow,
    SelfShadow,
    Diffuse,
    DirectionalLight,
    Skylight,
    Reflection,
    Specular,
    DynamicLight,
    DynamicLightSpecular,
    Indirect,
};
DECLARE_UENUM(ETzMaterialExpressionLayerType)

/** The target the layer is written to. */
enum class ETzMaterialExpressionTargetIndex : uint8
{
    All,
    Color,
    Shadow,
    Auto,
};
DECLARE_UENUM(ETzMaterialExpressionTargetIndex)

/** How one input pin of the expression is shown and treated; it points at the pin of its own expression. */
struct FTzLayerInputInfo
{
    int32 TypeCode = 0;
    FString Name;
    FString ToolTip;
    bool bFlag = false;
    FExpressionInput* Input = nullptr;
};

/**
 * Graph data only: what the settings mean is up to whatever translates material graphs into shader code,
 * which is not part of the game, so the code templates are kept as text and spliced nowhere. Each input pin
 * is followed by its descriptor record. An expression cannot be copied (no object can), so a record never
 * points into another expression; a duplicate is constructed afresh and fills its own records.
 */
class UTzAddLayerExpression : public UMaterialExpression
{
    UCLASS_BODY(UTzAddLayerExpression, UMaterialExpression)

    UTzAddLayerExpression();
    ~UTzAddLayerExpression() override;

    /** Execution pin of the node. */
    FExpressionInput Exec;
    FTzLayerInputInfo ExecInfo;
    FExpressionInput Source;
    FTzLayerInputInfo SourceInfo;
    FExpressionInput BlendParam0;
    FTzLayerInputInfo BlendParam0Info;
    FExpressionInput BlendParam1;
    FTzLayerInputInfo BlendParam1Info;
    FExpressionInput BlendParam2;
    FTzLayerInputInfo BlendParam2Info;
    FExpressionInput BlendParam3;
    FTzLayerInputInfo BlendParam3Info;

    ETzMaterialExpressionTargetIndex TargetIndex = ETzMaterialExpressionTargetIndex::Auto;
    ETzMaterialExpressionLayerType LayerType = ETzMaterialExpressionLayerType::Diffuse;
    bool bUseParam0 = false;
    bool bUseParam1 = false;
    bool bUseParam2 = false;
    bool bUseParam3 = false;
    /** Selects ModifyCode instead of BlendCode. */
    bool bLayerModify = false;
    FString BlendCode;
    FString ModifyCode;
};
