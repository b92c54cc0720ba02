// The layered material expression: reflection and defaults.
#include "TzExtendedShadingPro/TzAddLayerExpression.h"

// Registers the expression, its two enumerations and its saved properties, and gives a new node
// its default pins and code templates. The pins and the settings are reflected, but the descriptor
// records are not, so the constructor is what fills them for every new object.
IMPLEMENT_UENUM(ETzMaterialExpressionLayerType, "/Script/TzExtendedShadingPro", Shadow, SelfShadow, Diffuse,
                DirectionalLight, Skylight, Reflection, Specular, DynamicLight, DynamicLightSpecular,
                Indirect)
IMPLEMENT_UENUM(ETzMaterialExpressionTargetIndex, "/Script/TzExtendedShadingPro", All, Color, Shadow, Auto)

IMPLEMENT_CLASS(UTzAddLayerExpression, "/Script/TzExtendedShadingPro")
{
    // The pins are saved with the graph but not edited as properties.
    REFLECT_PROPERTY(Exec, CPF_None);
    REFLECT_PROPERTY(Source, CPF_None);
    // The four parameter pins stay registered whatever the bUseParam switches say, so a link made
    // to a pin is kept while its switch is off.
    REFLECT_PROPERTY(BlendParam0, CPF_None);
    REFLECT_PROPERTY(BlendParam1, CPF_None);
    REFLECT_PROPERTY(BlendParam2, CPF_None);
    REFLECT_PROPERTY(BlendParam3, CPF_None);
    REFLECT_PROPERTY(TargetIndex, CPF_EditAnywhere);
    REFLECT_PROPERTY(LayerType, CPF_EditAnywhere);
    REFLECT_PROPERTY(bUseParam0, CPF_EditAnywhere);
    REFLECT_PROPERTY(bUseParam1, CPF_EditAnywhere);
    REFLECT_PROPERTY(bUseParam2, CPF_EditAnywhere);
    REFLECT_PROPERTY(bUseParam3, CPF_EditAnywhere);
    REFLECT_PROPERTY(bLayerModify, CPF_EditAnywhere);
    REFLECT_PROPERTY(BlendCode, CPF_EditAnywhere);
    REFLECT_PROPERTY(ModifyCode, CPF_EditAnywhere);
}

namespace
{
/** Codes of the two kinds of pin: the ones a layer reads from and the blend parameters. */
constexpr int32 LayerInputTypeCode = 4;
constexpr int32 BlendParamTypeCode = 8;
} // namespace

// Each record stores the address of the pin next to it in this same object, so it is valid exactly
// as long as the expression is. Source is the one pin whose flag is false. The two templates are
// plain text: with the default bLayerModify of false, BlendCode is the one selected.
UTzAddLayerExpression::UTzAddLayerExpression()
    : ExecInfo{LayerInputTypeCode, "Exec", "Execution line, not used for shading", true, &Exec},
      SourceInfo{LayerInputTypeCode, "Source", "Layer source", false, &Source},
      BlendParam0Info{BlendParamTypeCode, "Param0", "Param0", true, &BlendParam0},
      BlendParam1Info{BlendParamTypeCode, "Param1", "Param1", true, &BlendParam1},
      BlendParam2Info{BlendParamTypeCode, "Param2", "Param2", true, &BlendParam2},
      BlendParam3Info{BlendParamTypeCode, "Param3", "Param3", true, &BlendParam3},
      BlendCode("Target += Layer * LayerModifier * Source;"), ModifyCode("Target = Layer * Source;")
{
}

// The records point at sibling members and own nothing, so there is nothing to release by hand.
UTzAddLayerExpression::~UTzAddLayerExpression() = default;
