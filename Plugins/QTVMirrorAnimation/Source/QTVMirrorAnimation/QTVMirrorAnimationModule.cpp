// The mirror animation module: registration and the renames of its former names.
#include "QTVMirrorAnimation/QTVMirrorAnimationModule.h"

IMPLEMENT_MODULE(FQTVMirrorAnimationModule, QTVMirrorAnimation)

TArray<FCoreRedirect> FQTVMirrorAnimationModule::MakeRedirects()
{
    constexpr ECoreRedirectFlags::Type Property = ECoreRedirectFlags::Type_Property;
    return {
        {Property, "QTVMirrorAnimationMirrorTable._Skeleton", "Skeleton"},
        {Property, "QTVMirrorAnimationMirrorTable._BoneKeyword", "BoneKeyword"},
        {Property, "QTVMirrorAnimationMirrorTable._SingleBoneConfigList", "SingleBoneConfig"},
        {Property, "QTVMirrorAnimationMirrorTable._DoubleBoneConfigList", "DoubleBoneConfig"},
        {Property, "QTVMirrorAnimationMirrorTable._ComponentRightAxis", "ComponentRightAxis"},
        {Property, "QTVMirrorAnimationMirrorTable._MirrorLocation", "MirrorLocationData"},
        {Property, "QTVMirrorAnimationMirrorTable._Version", "FileVersion"},
        {Property, "QTVMirrorAnimationAnimNodeMirrorAnimation._Enabled", "Enabled"},
        {Property, "QTVMirrorAnimationAnimNodeMirrorAnimation._MirrorTable", "MirrorTable"},
        // The editor's graph node for the mirror node is not built here; its rename is kept all the same.
        {Property, "QTVMirrorAnimationAnimGraphNodeMirrorAnimation._Node", "Node"},
        {Property, "QTVMirrorAnimationBoneKeyword._Keyword1", "KeywordA"},
        {Property, "QTVMirrorAnimationBoneKeyword._Keyword2", "KeywordB"},
        {Property, "QTVMirrorAnimationSingleBoneConfig._BoneName", "BoneName"},
        {Property, "QTVMirrorAnimationSingleBoneConfig._MirrorAxis", "MirrorAxis"},
        {Property, "QTVMirrorAnimationDoubleBoneConfig._Bone1Name", "BoneAName"},
        {Property, "QTVMirrorAnimationDoubleBoneConfig._Bone2Name", "BoneBName"},
        {Property, "QTVMirrorAnimationDoubleBoneConfig._LocationMirrorAxis", "LocationMirrorAxis"},
        {Property, "QTVMirrorAnimationDoubleBoneConfig._RotationMirrorAxis", "RotationMirrorAxis"},
        // A former sequence class of the module; its assets are plain animation sequences now.
        {ECoreRedirectFlags::Type_Class, "/Script/QTVMirrorAnimation.QTVMirrorAnimationAnimSequence",
         "/Script/Engine.AnimSequence"},
    };
}

void FQTVMirrorAnimationModule::StartupModule()
{
    FCoreRedirects::AddRedirectList(MakeRedirects(), RedirectListName);
}
