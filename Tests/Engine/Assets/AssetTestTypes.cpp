// Registration of the content loader test types.
#include "AssetTestTypes.h"

#include "Assets/AssetLoader.h"

// Registers the test types with the reflection system, which lets content files name these classes
// and set these properties. The object type also owns a default subobject and a check after
// loading, so tests can reach both paths.
IMPLEMENT_CLASS(UAssetTestPart, "/Script/AssetsTests")
{
    REFLECT_PROPERTY(Size);
    REFLECT_PROPERTY(Next);
}

IMPLEMENT_CLASS(UAssetTestSpecialPart, "/Script/AssetsTests")
{
    REFLECT_PROPERTY(Power);
}

IMPLEMENT_CLASS(UAssetTestAbstractPart, "/Script/AssetsTests")
{
    // Content that asks for an object of this class is refused, while its concrete sibling can be
    // created.
    Builder.SetClassFlags(CLASS_Abstract);
}

IMPLEMENT_STRUCT(FAssetTestPair, "/Script/AssetsTests")
{
    REFLECT_PROPERTY(Label);
    REFLECT_PROPERTY(Weight);
    REFLECT_PROPERTY(Part);
}

UAssetTestObject::UAssetTestObject()
{
    Owned = CreateDefaultSubobject<UAssetTestPart>("Owned");
}

IMPLEMENT_CLASS(UAssetTestObject, "/Script/AssetsTests")
{
    REFLECT_PROPERTY(Count);
    REFLECT_PROPERTY(Small);
    REFLECT_PROPERTY(Big);
    REFLECT_PROPERTY(Speed);
    REFLECT_PROPERTY(bFlag);
    REFLECT_PROPERTY(Label);
    REFLECT_PROPERTY(Title);
    REFLECT_PROPERTY(Offset);
    REFLECT_PROPERTY(Move);
    REFLECT_PROPERTY(Bindings);
    REFLECT_PROPERTY(Pairs);
    REFLECT_PROPERTY(Parts);
    REFLECT_PROPERTY(Scores);
    REFLECT_PROPERTY(Tags);
    REFLECT_PROPERTY(Single);
    REFLECT_PROPERTY(Elsewhere);
    REFLECT_PROPERTY(PartClass);
    REFLECT_PROPERTY(Soft);
    // The instanced flag marks Owned as part of the object, unlike the plain references above.
    REFLECT_PROPERTY(Owned, CPF_Edit | CPF_InstancedReference);
    REFLECT_PROPERTY(Name);
}

void UAssetTestObject::PostLoad()
{
    ++PostLoadCalls;
    if (Count == 666)
    {
        // Reported under the key Count, so a failed check reads like any other error in the file.
        FContentLoader::Get().ReportAssetError(this, "Count", "the check after loading failed");
    }
}
