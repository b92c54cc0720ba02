// Materials, their instances and graph nodes: reflection, parameter lookup along the parent chain, relevance.
#include "Engine/Materials/Material.h"
#include "Engine/Materials/MaterialInstanceDynamic.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"

// Answers what a material looks like to the renderer and which values its parameters have. A
// UMaterial answers from its own fields and the parameter nodes of its graph. A UMaterialInstance
// answers by walking its Parent chain with WalkChain: parameter lookups stop at the first link
// that has the name, blend mode and sidedness come from the UMaterial at the end. GetRelevance
// turns the blend mode into pass flags through the virtual getters, so it works for both. Dynamic
// instances add setters that write the arrays the walk reads.
IMPLEMENT_STRUCT(FExpressionInput, "/Script/Engine")
{
    REFLECT_PROPERTY(Expression, CPF_None);
    REFLECT_PROPERTY(OutputIndex, CPF_None);
    REFLECT_PROPERTY(InputName, CPF_None);
    REFLECT_PROPERTY(Mask, CPF_None);
    REFLECT_PROPERTY(MaskR, CPF_None);
    REFLECT_PROPERTY(MaskG, CPF_None);
    REFLECT_PROPERTY(MaskB, CPF_None);
    REFLECT_PROPERTY(MaskA, CPF_None);
}

// Leaves InputName and the mask fields as they were; passing a null expression disconnects the
// pin.
void FExpressionInput::Connect(int32 InOutputIndex, UMaterialExpression* InExpression)
{
    OutputIndex = InOutputIndex;
    Expression = InExpression;
}

IMPLEMENT_CLASS(UMaterialExpression, "/Script/Engine")
{
    REFLECT_PROPERTY(MaterialExpressionEditorX, CPF_None);
    REFLECT_PROPERTY(MaterialExpressionEditorY, CPF_None);
    REFLECT_PROPERTY(Desc);
    Builder.SetClassFlags(CLASS_Abstract);
}

UMaterial* UMaterialExpression::GetMaterial() const
{
    // The answer comes from the outer chain, not from a material's Expressions array, so a node
    // must be outered to its material for this to find it.
    return GetTypedOuter<UMaterial>();
}

IMPLEMENT_CLASS(UMaterialExpressionParameter, "/Script/Engine")
{
    REFLECT_PROPERTY(ParameterName);
    REFLECT_PROPERTY(Group);
    Builder.SetClassFlags(CLASS_Abstract);
}

IMPLEMENT_CLASS(UMaterialExpressionScalarParameter, "/Script/Engine")
{
    REFLECT_PROPERTY(DefaultValue);
}

IMPLEMENT_CLASS(UMaterialExpressionVectorParameter, "/Script/Engine")
{
    REFLECT_PROPERTY(DefaultValue);
}

FMaterialRelevance& FMaterialRelevance::operator|=(const FMaterialRelevance& Other)
{
    // Merges the passes of several materials: an opaque one joined with a translucent one sets
    // both bOpaque and bNormalTranslucency.
    bOpaque |= Other.bOpaque;
    bMasked |= Other.bMasked;
    bNormalTranslucency |= Other.bNormalTranslucency;
    bDisableDepthTest |= Other.bDisableDepthTest;
    bTwoSided |= Other.bTwoSided;
    return *this;
}

void FMaterialRelevance::SetPrimitiveViewRelevance(FPrimitiveViewRelevance& OutViewRelevance) const
{
    // These are assignments, so earlier values of the three flags are lost; merge relevances with
    // |= first. The depth-test and two-sided flags are not passed on.
    OutViewRelevance.bOpaque = bOpaque;
    OutViewRelevance.bMasked = bMasked;
    OutViewRelevance.bNormalTranslucency = bNormalTranslucency;
}

IMPLEMENT_CLASS(UMaterialInterface, "/Script/Engine")
{
    Builder.SetClassFlags(CLASS_Abstract);
}

bool UMaterialInterface::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    (void)ParameterName;
    (void)OutValue;
    // OutValue is left untouched on a miss, which callers with a prefilled default rely on.
    return false;
}

bool UMaterialInterface::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    (void)ParameterName;
    (void)OutValue;
    return false;
}

FMaterialRelevance UMaterialInterface::GetRelevance(ERHIFeatureLevel::Type FeatureLevel) const
{
    // Every feature level draws the same passes: the blend mode alone decides.
    (void)FeatureLevel;
    FMaterialRelevance Relevance;
    const EBlendMode Mode = GetBlendMode();
    // Masked counts as opaque too: BLEND_Masked gives bOpaque and bMasked, while any mode other
    // than these two gives bNormalTranslucency alone.
    Relevance.bOpaque = Mode == BLEND_Opaque || Mode == BLEND_Masked;
    Relevance.bMasked = Mode == BLEND_Masked;
    Relevance.bNormalTranslucency = !Relevance.bOpaque;
    Relevance.bTwoSided = IsTwoSided();
    return Relevance;
}

IMPLEMENT_CLASS(UMaterial, "/Script/Engine")
{
    REFLECT_PROPERTY(BlendMode);
    REFLECT_PROPERTY(TwoSided);
    REFLECT_PROPERTY(Expressions, CPF_Edit | CPF_InstancedReference);
    REFLECT_PROPERTY(BaseColor, CPF_None);
    REFLECT_PROPERTY(EmissiveColor, CPF_None);
    REFLECT_PROPERTY(Opacity, CPF_None);
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    // The search goes by node class as well as name, so a scalar node of the same name is passed
    // over. If several vector nodes share the name, the first in Expressions wins.
    const auto* Parameter = FindParameterExpression<UMaterialExpressionVectorParameter>(ParameterName);
    if (Parameter)
    {
        OutValue = Parameter->DefaultValue;
    }
    return Parameter != nullptr;
}

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    const auto* Parameter = FindParameterExpression<UMaterialExpressionScalarParameter>(ParameterName);
    if (Parameter)
    {
        OutValue = Parameter->DefaultValue;
    }
    return Parameter != nullptr;
}

IMPLEMENT_STRUCT(FScalarParameterValue, "/Script/Engine")
{
    REFLECT_PROPERTY(ParameterName);
    REFLECT_PROPERTY(ParameterValue);
}

IMPLEMENT_STRUCT(FVectorParameterValue, "/Script/Engine")
{
    REFLECT_PROPERTY(ParameterName);
    REFLECT_PROPERTY(ParameterValue);
}

IMPLEMENT_CLASS(UMaterialInstance, "/Script/Engine")
{
    REFLECT_PROPERTY(Parent);
    REFLECT_PROPERTY(ScalarParameterValues);
    REFLECT_PROPERTY(VectorParameterValues);
    Builder.SetClassFlags(CLASS_Abstract);
}

namespace
{
/** How far a parent chain is followed: content may make instances of each other in a cycle. */
constexpr int32 MaxParentChainLength = 64;

// Serves both value structs because they use the same two field names. The first entry with the
// name wins, and OutValue changes only on a match.
template <typename FValue, typename FResult>
bool FindOwnValue(const TArray<FValue>& Values, FName ParameterName, FResult& OutValue)
{
    for (const FValue& Value : Values)
    {
        if (Value.ParameterName == ParameterName)
        {
            OutValue = Value.ParameterValue;
            return true;
        }
    }
    return false;
}

/** Walks from Instance up its parents; Visit returns true to stop. The root material is visited too. */
template <typename FVisit>
bool WalkChain(const UMaterialInterface* Start, FVisit&& Visit)
{
    const UMaterialInterface* Current = Start;
    // The limit counts Start itself, so at most 64 links are visited. Two instances that are each
    // other's parent are visited in turn until the limit, then the walk returns false as if
    // nothing was found.
    for (int32 Depth = 0; Current && Depth < MaxParentChainLength; ++Depth)
    {
        if (Visit(Current))
        {
            return true;
        }
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
        // Anything that is not an instance has no parent, so the walk ends after visiting it.
        Current = Instance ? Instance->Parent.Get() : nullptr;
    }
    return false;
}
} // namespace

UMaterial* UMaterialInstance::GetMaterial()
{
    UMaterial* Found = nullptr;
    WalkChain(this,
              [&Found](const UMaterialInterface* Link)
              {
                  // Null for each instance passed on the way, so Found is still null if the chain
                  // ends or is cut off without a UMaterial.
                  Found = Cast<UMaterial>(const_cast<UMaterialInterface*>(Link));
                  return Found != nullptr;
              });
    return Found;
}

EBlendMode UMaterialInstance::GetBlendMode() const
{
    const UMaterial* Material = GetMaterial();
    // A chain without a material counts as opaque, so GetRelevance puts such an instance in the
    // opaque pass.
    return Material ? Material->BlendMode : BLEND_Opaque;
}

bool UMaterialInstance::IsTwoSided() const
{
    const UMaterial* Material = GetMaterial();
    return Material && Material->TwoSided;
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return WalkChain(this,
                     [&](const UMaterialInterface* Link)
                     {
                         if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Link))
                         {
                             // Looks at this link's own values and leaves the climbing to
                             // WalkChain. Calling the link's virtual getter here would start a new
                             // walk at every instance, beginning with this one, and never end.
                             return FindOwnValue(Instance->VectorParameterValues, ParameterName, OutValue);
                         }
                         // Reached for a link that is no instance, normally the root material,
                         // which answers with its node's default.
                         return Link->GetVectorParameterValue(ParameterName, OutValue);
                     });
}

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    // The nearest value wins: with a material default of 1, a parent instance value of 0.5 and no
    // value here, the result is 0.5. Setting 0 here gives 0, since an entry counts whatever its
    // value.
    return WalkChain(this,
                     [&](const UMaterialInterface* Link)
                     {
                         if (const UMaterialInstance* Instance = Cast<UMaterialInstance>(Link))
                         {
                             return FindOwnValue(Instance->ScalarParameterValues, ParameterName, OutValue);
                         }
                         return Link->GetScalarParameterValue(ParameterName, OutValue);
                     });
}

IMPLEMENT_CLASS(UMaterialInstanceConstant, "/Script/Engine") {}

IMPLEMENT_CLASS(UMaterialInstanceDynamic, "/Script/Engine") {}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial,
                                                           UObject* InOuter, FName Name)
{
    UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, StaticClass(), Name);
    if (Instance)
    {
        // Parent is stored as given, so another instance may serve as parent and its values show
        // through this one.
        Instance->Parent = ParentMaterial;
    }
    return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    for (FVectorParameterValue& Existing : VectorParameterValues)
    {
        if (Existing.ParameterName == ParameterName)
        {
            // Overwriting keeps one entry per name. Appending a second one would have no effect,
            // because FindOwnValue returns the first.
            Existing.ParameterValue = Value;
            return;
        }
    }
    VectorParameterValues.Add(FVectorParameterValue{ParameterName, Value});
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
    for (FScalarParameterValue& Existing : ScalarParameterValues)
    {
        if (Existing.ParameterName == ParameterName)
        {
            Existing.ParameterValue = Value;
            return;
        }
    }
    // The name is not checked against the parent; an unknown one is stored and found by later
    // lookups on this instance.
    ScalarParameterValues.Add(FScalarParameterValue{ParameterName, Value});
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
    // The lookup leaves Value alone on a miss, so this 0 is what comes back. A caller cannot tell
    // it from a parameter that is really 0.
    float Value = 0.f;
    GetScalarParameterValue(ParameterName, Value);
    return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
    // Alpha is 0 as well, unlike the default of a vector parameter node, whose alpha is 1.
    FLinearColor Value(0.f, 0.f, 0.f, 0.f);
    GetVectorParameterValue(ParameterName, Value);
    return Value;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
    // Parent is kept, so lookups go on up the chain as for a newly created instance.
    ScalarParameterValues.Reset();
    VectorParameterValues.Reset();
}
