// Materials as content: parameter defaults, dynamic and authored instances, relevance and soft paths.
#include "Engine/Materials/Material.h"
#include "Assets/AssetLoader.h"
#include "CoreUObject/UObject/SoftObjectPath.h"
#include "Engine/Materials/MaterialInstanceDynamic.h"
#include "Engine/Rendering/PrimitiveSceneProxy.h"
#include "Support/Content/TempContent.h"

#include <gtest/gtest.h>

namespace
{
// Checks materials and the instances layered over them, mainly by what a parameter query returns.
// A query looks at an instance's own values first, then climbs the Parent chain to the defaults of
// the material's expressions, and reports false when nothing on the way answers. Content is
// written as JSON through FTempContent and then loaded by path; most of it is the text below, with
// a vector parameter Color and a scalar parameter Opacity. The relevance tests use materials made
// in memory instead, and check that the blend mode decides the render passes.
const char* const TranslucentJson = R"({
    "Class": "/Script/Engine.Material",
    "BlendMode": "BLEND_Translucent",
    "TwoSided": true,
    "Expressions": [
        {"Class": "/Script/Engine.MaterialExpressionVectorParameter", "Name": "Tint",
         "ParameterName": "Color", "DefaultValue": {"R": 1, "G": 0.5, "B": 0.25, "A": 1}},
        {"Class": "/Script/Engine.MaterialExpressionScalarParameter", "Name": "Alpha",
         "ParameterName": "Opacity", "DefaultValue": 0.75}
    ],
    "BaseColor": {"Expression": "#Tint"},
    "Opacity": {"Expression": "#Alpha", "OutputIndex": 0}})";

// GoogleTest builds a new fixture object for each test, so Content starts anew every time.
class MaterialTest : public ::testing::Test
{
protected:
    /** Each test loads its own path: loaded objects outlive their content root. */
    UMaterial* LoadTranslucent(const std::string& Name)
    {
        // The file has to be written before the load. For M_Graph it is Materials/M_Graph.json,
        // which is then loaded as /Game/Materials/M_Graph, without the extension.
        Content.Write("Materials/" + Name + ".json", TranslucentJson);
        return LoadObject<UMaterial>(nullptr, FString(("/Game/Materials/" + Name).c_str()));
    }

    FTempContent Content;
};

TEST_F(MaterialTest, LoadedMaterialExposesItsParameterDefaultsAndGraph)
{
    const UMaterial* Material = LoadTranslucent("M_Graph");
    ASSERT_NE(Material, nullptr);
    EXPECT_EQ(Material->GetBlendMode(), BLEND_Translucent);
    EXPECT_TRUE(Material->IsTwoSided());
    FLinearColor Color;
    ASSERT_TRUE(Material->GetVectorParameterValue("Color", Color));
    // The defaults 1, 0.5, 0.25 and 0.75 are exact in binary floating point, so plain equality is
    // enough here and below.
    EXPECT_EQ(Color, FLinearColor(1.f, 0.5f, 0.25f, 1.f));
    float Opacity = 0.f;
    ASSERT_TRUE(Material->GetScalarParameterValue("opacity", Opacity)); // names ignore case
    EXPECT_EQ(Opacity, 0.75f);
    EXPECT_FALSE(Material->GetScalarParameterValue("Color", Opacity)); // a vector, not a scalar
    EXPECT_FALSE(Material->GetVectorParameterValue("Missing", Color));

    // The references #Tint and #Alpha resolve to the very objects in Expressions, which keep the
    // order of the JSON. An input the JSON leaves out, such as EmissiveColor, stays unconnected.
    ASSERT_EQ(Material->Expressions.Num(), 2);
    EXPECT_TRUE(Material->BaseColor.IsConnected());
    EXPECT_EQ(Material->BaseColor.Expression, Material->Expressions[0]);
    EXPECT_EQ(Material->Opacity.Expression, Material->Expressions[1]);
    EXPECT_FALSE(Material->EmissiveColor.IsConnected());
    EXPECT_EQ(Material->Expressions[0]->GetMaterial(), Material);
}

TEST_F(MaterialTest, DynamicInstanceValuesOverrideTheParentsUntilCleared)
{
    UMaterial* Material = LoadTranslucent("M_Instanced");
    ASSERT_NE(Material, nullptr);
    // A separate owner shows that outer and Parent are independent: Owner is the instance's outer,
    // while Material supplies its values.
    UObject* Owner = NewObject<UObject>();
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Material, Owner);
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->GetOuter(), Owner);
    EXPECT_EQ(Instance->Parent.Get(), Material);
    EXPECT_EQ(Instance->GetMaterial(), Material);
    EXPECT_EQ(Instance->GetBlendMode(), BLEND_Translucent);
    // Nothing is set on the instance yet, so the parent's default answers.
    EXPECT_EQ(Instance->K2_GetScalarParameterValue("Opacity"), 0.75f);

    // Setting one name twice rewrites a single entry: the array ends with one element holding 0.5,
    // not one for 0.4 and another for 0.5.
    Instance->SetScalarParameterValue("Opacity", 0.4f);
    Instance->SetScalarParameterValue("Opacity", 0.5f);
    Instance->SetVectorParameterValue("Color", FLinearColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(Instance->ScalarParameterValues.Num(), 1);
    EXPECT_EQ(Instance->K2_GetScalarParameterValue("Opacity"), 0.5f);
    EXPECT_EQ(Instance->K2_GetVectorParameterValue("Color"), FLinearColor(0.f, 1.f, 0.f, 1.f));
    // Overrides stay in the instance. The parent, which other instances may share, still answers
    // 0.75.
    float ParentOpacity = 0.f;
    Material->GetScalarParameterValue("Opacity", ParentOpacity);
    EXPECT_EQ(ParentOpacity, 0.75f);

    // With the overrides gone, the query falls through to the parent again.
    Instance->ClearParameterValues();
    EXPECT_EQ(Instance->K2_GetScalarParameterValue("Opacity"), 0.75f);
    Owner->MarkPendingKill();
}

TEST_F(MaterialTest, ANullParentStaysNullAndTheInstanceStillHoldsValues)
{
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(nullptr, nullptr);
    ASSERT_NE(Instance, nullptr);
    EXPECT_EQ(Instance->Parent.Get(), nullptr);
    EXPECT_EQ(Instance->GetMaterial(), nullptr);
    // Without a parent there is no material to ask, so the blend mode falls back to opaque.
    EXPECT_EQ(Instance->GetBlendMode(), BLEND_Opaque);
    // This getter returns only a value, so a missing parameter looks like 0. The query with an
    // output argument tells the two apart by returning false.
    EXPECT_EQ(Instance->K2_GetScalarParameterValue("Opacity"), 0.f);
    float Value = -1.f;
    EXPECT_FALSE(Instance->GetScalarParameterValue("Opacity", Value));
    // An override needs no parent that declares the parameter: the value is stored and found by
    // name.
    Instance->SetScalarParameterValue("Opacity", 0.4f);
    EXPECT_TRUE(Instance->GetScalarParameterValue("Opacity", Value));
    EXPECT_EQ(Value, 0.4f);
    Instance->MarkPendingKill();
}

TEST_F(MaterialTest, AuthoredInstancesChainToTheirParentsAndACycleEnds)
{
    // The chain is Faded, Red, Base. Faded sets only Opacity, so that query ends there with 0.1;
    // Color is found one step up in Red as (1, 0, 0, 1); the blend mode comes all the way from
    // Base.
    Content.Write("Materials/Base.json", TranslucentJson);
    Content.Write("Materials/Red.json", R"({
        "Class": "/Script/Engine.MaterialInstanceConstant", "Parent": "/Game/Materials/Base",
        "VectorParameterValues": [{"ParameterName": "Color", "ParameterValue": [1, 0, 0, 1]}]})");
    Content.Write("Materials/Faded.json", R"({
        "Class": "/Script/Engine.MaterialInstanceConstant", "Parent": "/Game/Materials/Red",
        "ScalarParameterValues": [{"ParameterName": "Opacity", "ParameterValue": 0.1}]})");
    // LoopA and LoopB name each other as Parent, so neither chain reaches a material.
    Content.Write(
        "Materials/LoopA.json",
        R"({"Class": "/Script/Engine.MaterialInstanceConstant", "Parent": "/Game/Materials/LoopB"})");
    Content.Write(
        "Materials/LoopB.json",
        R"({"Class": "/Script/Engine.MaterialInstanceConstant", "Parent": "/Game/Materials/LoopA"})");

    const auto* Faded = LoadObject<UMaterialInstanceConstant>(nullptr, "/Game/Materials/Faded");
    ASSERT_NE(Faded, nullptr);
    FLinearColor Color;
    float Opacity = 0.f;
    ASSERT_TRUE(Faded->GetVectorParameterValue("Color", Color));
    ASSERT_TRUE(Faded->GetScalarParameterValue("Opacity", Opacity));
    EXPECT_EQ(Color, FLinearColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Opacity, 0.1f);
    EXPECT_EQ(Faded->GetBlendMode(), BLEND_Translucent);

    const auto* Loop = LoadObject<UMaterialInstanceConstant>(nullptr, "/Game/Materials/LoopA");
    ASSERT_NE(Loop, nullptr);
    // Climbing the parents has to stop instead of circling between the two. As no value turns up,
    // the query fails, and GetMaterial gives null.
    EXPECT_FALSE(Loop->GetScalarParameterValue("Opacity", Opacity));
    EXPECT_EQ(Loop->GetMaterial(), nullptr);
}

// One row of the relevance table: a blend mode and the pass flags expected from it. Name becomes
// the last part of the test's name.
struct FRelevanceCase
{
    const char* Name;
    EBlendMode BlendMode;
    bool bOpaque;
    // Comes on top of bOpaque, not in its place: the Masked row expects both flags.
    bool bMasked;
    bool bTranslucent;
};

class MaterialRelevanceTest : public ::testing::TestWithParam<FRelevanceCase>
{
};

TEST_P(MaterialRelevanceTest, FollowsTheBlendModeForMaterialsAndTheirInstances)
{
    const FRelevanceCase& Case = GetParam();
    UMaterial* Material = NewObject<UMaterial>();
    Material->BlendMode = Case.BlendMode;
    // The instance sets nothing of its own, so its relevance must follow the blend mode of its
    // parent.
    UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Material, Material);
    // The casts give both elements one type; a range-for over a braced list cannot deduce its type
    // from two different pointer types.
    for (const UMaterialInterface* Interface :
         {static_cast<UMaterialInterface*>(Material), static_cast<UMaterialInterface*>(Instance)})
    {
        const FMaterialRelevance Relevance = Interface->GetRelevance_Concurrent(GMaxRHIFeatureLevel);
        EXPECT_EQ(Relevance.bOpaque, Case.bOpaque);
        EXPECT_EQ(Relevance.bMasked, Case.bMasked);
        EXPECT_EQ(Relevance.bNormalTranslucency, Case.bTranslucent);
        // The answer must not depend on the feature level asked for, nor on which of the two
        // getters is used.
        EXPECT_EQ(Relevance, Interface->GetRelevance(ERHIFeatureLevel::ES3_1));
        FPrimitiveViewRelevance View;
        // The flags must also arrive in the per-view relevance, the form in which a scene proxy
        // reports them.
        Relevance.SetPrimitiveViewRelevance(View);
        EXPECT_EQ(View.bOpaque, Case.bOpaque);
        EXPECT_EQ(View.bNormalTranslucency, Case.bTranslucent);
    }
    Material->MarkPendingKill();
}

// Each row runs as a test of its own, with a name ending in, for example, /Masked. GoogleTest
// allows only ASCII letters, digits and underscores in such a suffix, which limits what Name may
// hold.
INSTANTIATE_TEST_SUITE_P(MaterialTest, MaterialRelevanceTest,
                         ::testing::Values(FRelevanceCase{"Opaque", BLEND_Opaque, true, false, false},
                                           FRelevanceCase{"Masked", BLEND_Masked, true, true, false},
                                           FRelevanceCase{"Translucent", BLEND_Translucent, false, false,
                                                          true},
                                           FRelevanceCase{"Additive", BLEND_Additive, false, false, true}),
                         [](const ::testing::TestParamInfo<FRelevanceCase>& Info)
                         { return std::string(Info.param.Name); });

TEST(MaterialRelevanceCombineTest, CombiningTwoMaterialsKeepsEveryPass)
{
    FMaterialRelevance Face;
    Face.bNormalTranslucency = true;
    FMaterialRelevance Wire;
    Wire.bOpaque = true;
    // Combining is a union of flags. Face brings translucency and Wire brings opaque, so a
    // primitive using both belongs to both passes, while bMasked, set in neither, stays false.
    Face |= Wire;
    EXPECT_TRUE(Face.bOpaque);
    EXPECT_TRUE(Face.bNormalTranslucency);
    EXPECT_FALSE(Face.bMasked);
}

TEST_F(MaterialTest, SoftPathResolvesTheMaterialOnlyOnceItIsLoaded)
{
    // The file exists from the start, so the null results below come from the material not being
    // loaded, not from missing content.
    Content.Write("UI/Debug/M_SimpleTranslucent.json", TranslucentJson);
    // This is the reference form with a class name and quotes around the path. Parsing strips both
    // and keeps package and object name, joined by a dot.
    const FSoftObjectPath Path("Material'/Game/UI/Debug/M_SimpleTranslucent.M_SimpleTranslucent'");
    EXPECT_EQ(Path.ToString(), FString("/Game/UI/Debug/M_SimpleTranslucent.M_SimpleTranslucent"));
    EXPECT_EQ(Path.ResolveObject(), nullptr);
    // Resolving never loads.
    EXPECT_EQ(Path.ResolveObject(), nullptr);

    // LoadObject gets the package path alone, yet finds the same object that the soft path names
    // in full.
    UMaterial* Loaded = LoadObject<UMaterial>(nullptr, "/Game/UI/Debug/M_SimpleTranslucent");
    ASSERT_NE(Loaded, nullptr);
    EXPECT_EQ(Path.ResolveObject(), Loaded);
    EXPECT_EQ(FSoftObjectPath("/Game/UI/Debug/M_SimpleTranslucent.M_SimpleTranslucent").ResolveObject(),
              Loaded);
}
} // namespace
