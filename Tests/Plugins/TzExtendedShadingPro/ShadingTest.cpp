// The shading plug-in: the layered expression's defaults and input records, and the clear-colour volume.
#include "CoreUObject/Modules/ModuleManager.h"
#include "Engine/World/Stage.h"
#include "Support/Content/TempContent.h"
#include "TzExtendedShadingPro/TzAddLayerExpression.h"
#include "TzExtendedShadingPro/TzClearColorPostProcessVolume.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
// Holds pointers to members rather than addresses, so the one table can be applied to any
// expression object, a fresh one or a duplicate.
struct FExpectedRecord
{
    FExpressionInput UTzAddLayerExpression::*Input;
    const FTzLayerInputInfo UTzAddLayerExpression::*Info;
    const char* Name;
    const char* ToolTip;
    int32 TypeCode;
    bool bFlag;
};

// The record names are their own texts and need not match the members: BlendParam0 is described as
// Param0. Source is the one entry whose flag is false, and the blend parameters share a type code
// that differs from that of Exec and Source.
const FExpectedRecord ExpectedRecords[] = {
    {&UTzAddLayerExpression::Exec, &UTzAddLayerExpression::ExecInfo, "Exec",
     "Execution line, not used for shading", 4, true},
    {&UTzAddLayerExpression::Source, &UTzAddLayerExpression::SourceInfo, "Source", "Layer source", 4, false},
    {&UTzAddLayerExpression::BlendParam0, &UTzAddLayerExpression::BlendParam0Info, "Param0", "Param0", 8,
     true},
    {&UTzAddLayerExpression::BlendParam1, &UTzAddLayerExpression::BlendParam1Info, "Param1", "Param1", 8,
     true},
    {&UTzAddLayerExpression::BlendParam2, &UTzAddLayerExpression::BlendParam2Info, "Param2", "Param2", 8,
     true},
    {&UTzAddLayerExpression::BlendParam3, &UTzAddLayerExpression::BlendParam3Info, "Param3", "Param3", 8,
     true},
};

/** Every record describes and points at the pin of the expression that holds it. */
void ExpectOwnRecords(UTzAddLayerExpression& Expression)
{
    for (const FExpectedRecord& Expected : ExpectedRecords)
    {
        // The checks below sit on the same source lines for all the records, so the trace is what
        // tells which pin a failure belongs to.
        SCOPED_TRACE(Expected.Name);
        const FTzLayerInputInfo& Info = Expression.*Expected.Info;
        // Compares addresses, not contents. A record copied from another expression would still
        // hold the address of that object's pin and fail here, even if both pins had equal values.
        EXPECT_EQ(Info.Input, &(Expression.*Expected.Input));
        EXPECT_TRUE(Info.Name.Equals(Expected.Name));
        EXPECT_TRUE(Info.ToolTip.Equals(Expected.ToolTip));
        EXPECT_EQ(Info.TypeCode, Expected.TypeCode);
        EXPECT_EQ(Info.bFlag, Expected.bFlag);
    }
}
} // namespace

TEST(TzAddLayerExpression, Defaults)
{
    // Nothing in this test loads the module, so it must already be loaded when the test body
    // starts.
    EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded("TzExtendedShadingPro"));
    UTzAddLayerExpression* Expression = NewObject<UTzAddLayerExpression>();
    EXPECT_EQ(Expression->TargetIndex, ETzMaterialExpressionTargetIndex::Auto);
    EXPECT_EQ(Expression->LayerType, ETzMaterialExpressionLayerType::Diffuse);
    for (bool bFlag : {Expression->bUseParam0, Expression->bUseParam1, Expression->bUseParam2,
                       Expression->bUseParam3, Expression->bLayerModify})
    {
        EXPECT_FALSE(bFlag);
    }
    // The whole text is compared, closing semicolon included. The blend code adds to Target with
    // +=, while the modify code below replaces it with =.
    EXPECT_TRUE(Expression->BlendCode.Equals("Target += Layer * LayerModifier * Source;"));
    EXPECT_TRUE(Expression->ModifyCode.Equals("Target = Layer * Source;"));
    for (const FExpressionInput* Input :
         {&Expression->Exec, &Expression->Source, &Expression->BlendParam0, &Expression->BlendParam1,
          &Expression->BlendParam2, &Expression->BlendParam3})
    {
        EXPECT_FALSE(Input->IsConnected());
    }
    ExpectOwnRecords(*Expression);

    // Pins the numeric values of entries. Adding an entry ahead of one of these without giving
    // explicit values would shift the numbers and fail here.
    EXPECT_EQ(StaticEnum<ETzMaterialExpressionLayerType>()->GetValueByName("Indirect"), 9);
    EXPECT_EQ(StaticEnum<ETzMaterialExpressionLayerType>()->GetValueByName("Diffuse"), 2);
    EXPECT_EQ(StaticEnum<ETzMaterialExpressionTargetIndex>()->GetValueByName("Auto"), 3);
    EXPECT_EQ(UTzAddLayerExpression::StaticClass()->GetSuperClass(), UMaterialExpression::StaticClass());
}

TEST(TzAddLayerExpression, RecordsNeverPointIntoAnotherExpression)
{
    // Checked at compile time: a memberwise copy would carry over the Input addresses, leaving the
    // new object's records pointing at the old object's pins. Duplication has to go through
    // DuplicateObject instead.
    static_assert(!std::is_copy_constructible_v<UTzAddLayerExpression>);
    static_assert(!std::is_copy_assignable_v<UTzAddLayerExpression>);
    UTzAddLayerExpression* Original = NewObject<UTzAddLayerExpression>();
    // Differs from the default of false, so finding it on the copy shows that the value was
    // carried over and not just constructed afresh.
    Original->bUseParam2 = true;
    Original->Source.OutputIndex = 3;
    UTzAddLayerExpression* Copy = Cast<UTzAddLayerExpression>(DuplicateObject(Original, nullptr));
    ASSERT_NE(Copy, nullptr);
    // If the same object came back, the value and record checks below would pass without any copy
    // having been made.
    ASSERT_NE(Copy, Original);
    EXPECT_TRUE(Copy->bUseParam2);
    EXPECT_EQ(Copy->Source.OutputIndex, 3);
    // Property values come from the original, but the records must refer to the copy's own pins.
    ExpectOwnRecords(*Copy);
}

TEST(TzClearColorPostProcessVolume, CoversTheStageAndClearsThreeSettings)
{
    // Reads the class default objects, so no world or spawned actor is needed, and what is checked
    // is what the constructors set up.
    const ATzClearColorPostProcessVolume* Volume = GetDefault<ATzClearColorPostProcessVolume>();
    const APostProcessVolume* Base = GetDefault<APostProcessVolume>();
    EXPECT_TRUE(Volume->bUnbound);
    // In Unreal's post-processing a setting takes part in blending only when its override flag is
    // set, so a value of zero has no effect by itself. Flag and value are checked for each of the
    // three settings.
    EXPECT_TRUE(Volume->Settings.bOverride_ToneCurveAmount);
    EXPECT_TRUE(Volume->Settings.bOverride_BloomIntensity);
    EXPECT_TRUE(Volume->Settings.bOverride_VignetteIntensity);
    EXPECT_EQ(Volume->Settings.ToneCurveAmount, 0.f);
    EXPECT_EQ(Volume->Settings.BloomIntensity, 0.f);
    EXPECT_EQ(Volume->Settings.VignetteIntensity, 0.f);
    // The rest is the base's.
    EXPECT_EQ(Volume->Priority, Base->Priority);
    EXPECT_EQ(Volume->BlendRadius, Base->BlendRadius);
    EXPECT_EQ(Volume->BlendWeight, Base->BlendWeight);
    EXPECT_EQ(Volume->bEnabled, Base->bEnabled);
    // The base is bounded and leaves bloom alone, which shows that the values seen above are set
    // by the derived class and not inherited.
    EXPECT_FALSE(Base->bUnbound);
    EXPECT_FALSE(Base->Settings.bOverride_BloomIntensity);
    const UClass* Class = ATzClearColorPostProcessVolume::StaticClass();
    EXPECT_EQ(Class->GetSuperClass(), APostProcessVolume::StaticClass());
    EXPECT_EQ(Class->GetConfigName(), FName("Engine"));
}

TEST(TzClearColorPostProcessVolume, TheDemoStagePlacesOne)
{
    FProjectContentRoot ContentRoot;
    const UStage* Stage = LoadObject<UStage>(nullptr, "/Game/Stages/Arena");
    ASSERT_NE(Stage, nullptr) << *DescribeLoadErrors();
    int32 Volumes = 0;
    for (const FStageActor& Placed : Stage->Actors)
    {
        // The cast gives null for actors of other types, so those are passed over without being
        // counted.
        if (const auto* Volume = Cast<ATzClearColorPostProcessVolume>(Placed.Template.Get()))
        {
            ++Volumes;
            // Read from the placed actor's template and not from the class default, so a stage
            // that stored other values for its volume would fail here.
            EXPECT_TRUE(Volume->bUnbound);
            EXPECT_EQ(Volume->Settings.BloomIntensity, 0.f);
        }
    }
    // Exactly one: with none the loop's checks would never have run, and a second volume is
    // refused too.
    EXPECT_EQ(Volumes, 1);
}
