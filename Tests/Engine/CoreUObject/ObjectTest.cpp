// Objects: creation, names, paths, default subobjects, lifetime and weak references.
#include "ReflectionTestTypes.h"

#include <gtest/gtest.h>

namespace
{
// Checks how objects are created, named, found, cast, iterated and destroyed, using the reflected
// test types. Tests build small trees of objects with NewObject and compare paths, outers, flags
// and references with what the tree implies. Destruction has two stages: MarkPendingKill makes
// checked references read null, and PurgePendingKillObjects then frees the memory. The fixture
// runs that purge after each test, so objects left marked do not reach the next one.
class ObjectTest : public ::testing::Test
{
protected:
    void TearDown() override { PurgePendingKillObjects(); }
};
} // namespace

TEST_F(ObjectTest, NewObjectNamesAndPaths)
{
    UPackage* Package = CreatePackage("/Game/Tests/Names");
    UTestThing* First = NewObject<UTestThing>(Package, "First");
    UTestThing* Auto = NewObject<UTestThing>(Package);
    UTestThing* Inner = NewObject<UTestThing>(First, "Inner");
    UTestThing* Deeper = NewObject<UTestThing>(Inner, "Deeper");

    EXPECT_EQ(First->GetPathName(), FString("/Game/Tests/Names.First"));
    // The separator depends on depth: a dot follows the package, a colon follows the object
    // directly inside the package, and deeper levels use dots again.
    EXPECT_EQ(Inner->GetPathName(), FString("/Game/Tests/Names.First:Inner"));
    EXPECT_EQ(Deeper->GetPathName(), FString("/Game/Tests/Names.First:Inner.Deeper"));
    EXPECT_TRUE(Auto->GetName().StartsWith("TestThing_")) << *Auto->GetName();
    // With a full path, neither a class nor an outer is needed for the search.
    EXPECT_EQ(StaticFindObject(nullptr, nullptr, "/Game/Tests/Names.First:Inner.Deeper"), Deeper);
    // The search starts at the outer, not at the object: Deeper is itself a UTestThing, yet Inner
    // is returned.
    EXPECT_EQ(Deeper->GetTypedOuter<UTestThing>(), Inner);
    EXPECT_EQ(Deeper->GetOutermost(), Package);
    // IDs grow in order of creation, and First was made before Inner.
    EXPECT_LT(First->GetUniqueID(), Inner->GetUniqueID());

    FLogCapture Log;
    EXPECT_EQ(NewObject<UTestThing>(Package, "First"), nullptr) << "a taken name is refused";
    EXPECT_TRUE(Log.Contains("already holds"));
}

TEST_F(ObjectTest, NewObjectRefusesWrongAndAbstractClasses)
{
    FLogCapture Log;
    EXPECT_EQ(NewObject<UTestDerivedThing>(nullptr, UTestThing::StaticClass()), nullptr);
    EXPECT_EQ(NewObject<UObject>(nullptr, UTestAbstractThing::StaticClass()), nullptr);
    EXPECT_EQ(Log.GetLines().Num(), 2);
    EXPECT_NE(UTestAbstractThing::StaticClass()->GetDefaultObject(), nullptr)
        << "abstract classes keep a default";
}

TEST_F(ObjectTest, DefaultSubobjectsAndSuppression)
{
    UTestDerivedThing* Derived = NewObject<UTestDerivedThing>();
    ASSERT_NE(Derived->Part, nullptr);
    EXPECT_EQ(Derived->Part->GetOuter(), Derived);
    EXPECT_TRUE(Derived->Part->HasAnyFlags(RF_DefaultSubObject));
    EXPECT_EQ(Derived->GetDefaultSubobjectByName("Part"), Derived->Part);
    EXPECT_NE(Derived->OptionalPart, nullptr);

    // The constructor of this class names only "OptionalPart" for suppression, so Part is still
    // made and OptionalPart keeps its null default.
    UTestLeanThing* Lean = NewObject<UTestLeanThing>();
    EXPECT_NE(Lean->Part, nullptr) << "a required subobject cannot be suppressed";
    EXPECT_EQ(Lean->OptionalPart, nullptr);

    const UTestDerivedThing* Default = GetDefault<UTestDerivedThing>();
    EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
    // Part and OptionalPart are both recorded on the class, even though a subclass may leave one
    // out.
    EXPECT_EQ(UTestDerivedThing::StaticClass()->GetDefaultSubobjects().Num(), 2);
}

TEST_F(ObjectTest, DestroyedObjectsReadNullAndAreFreedAtTheEndOfTheFrame)
{
    UTestDerivedThing* Thing = NewObject<UTestDerivedThing>();
    // Keep the inner pointer now, so that the part can be checked after its outer is marked.
    UTestThing* Part = Thing->Part;
    TWeakObjectPtr<UTestDerivedThing> Weak(Thing);
    TWeakObjectPtr<UTestThing> WeakPart(Part);
    TObjectPtr<UTestThing> Field(Thing);
    ASSERT_TRUE(Weak.IsValid());

    Thing->MarkPendingKill();
    EXPECT_FALSE(IsValid(Thing));
    EXPECT_FALSE(Weak.IsValid());
    EXPECT_TRUE(Weak.IsStale());
    // TObjectPtr reads null as soon as the object is marked, while the raw pointer Thing can still
    // be followed until the purge.
    EXPECT_EQ(Field.Get(), nullptr);
    EXPECT_TRUE(Part->IsPendingKill()) << "inner objects go with their outer";
    EXPECT_EQ(Thing->Count, 3) << "memory stays readable until the end of the frame";

    // Thing and Part are both freed here, and the lower bound leaves room for OptionalPart and
    // other marked objects. From this line on, Thing and Part must not be dereferenced; only the
    // weak pointers may be asked.
    EXPECT_GE(PurgePendingKillObjects(), 2);
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_EQ(WeakPart.Get(), nullptr);

    // The freed slots are reused; stale references must not see the new objects.
    UTestThing* Fresh = NewObject<UTestThing>();
    UTestThing* Fresher = NewObject<UTestThing>();
    EXPECT_EQ(Weak.Get(), nullptr);
    EXPECT_EQ(WeakPart.Get(), nullptr);
    EXPECT_TRUE(IsValid(Fresh) && IsValid(Fresher));
}

TEST_F(ObjectTest, IsChildOfFollowsParentsSetLaterAndDeepHierarchies)
{
    // Types made at run time the way content classes are: parents set after creation and changed again.
    UClass* Base = UTestThing::StaticClass();
    UClass* Middle = NewObject<UClass>(GetTransientPackage(), "IsChildOfMiddle");
    UClass* Leaf = NewObject<UClass>(GetTransientPackage(), "IsChildOfLeaf");
    Middle->SetSuperStruct(Base);
    Leaf->SetSuperStruct(Middle);
    EXPECT_TRUE(Leaf->IsChildOf(Base));
    EXPECT_TRUE(Leaf->IsChildOf(UObject::StaticClass()));
    EXPECT_TRUE(Leaf->IsChildOf(Leaf));
    EXPECT_FALSE(Middle->IsChildOf(Leaf));
    EXPECT_FALSE(Leaf->IsChildOf(UTestDerivedThing::StaticClass()));
    EXPECT_FALSE(Leaf->IsChildOf(nullptr));

    Middle->SetSuperStruct(UTestDerivedThing::StaticClass());
    EXPECT_TRUE(Leaf->IsChildOf(UTestDerivedThing::StaticClass())) << "a grandparent's new parent counts";
    Middle->SetSuperStruct(nullptr);
    EXPECT_FALSE(Leaf->IsChildOf(Base));
    EXPECT_TRUE(Leaf->IsChildOf(Middle));

    // Deeper than any chain is kept: answered by the walk.
    UClass* Parent = Base;
    for (int32 Depth = 0; Depth < 40; ++Depth)
    {
        UClass* Child =
            NewObject<UClass>(GetTransientPackage(), FName(FString::Printf("IsChildOfDeep%d", Depth)));
        Child->SetSuperStruct(Parent);
        Parent = Child;
    }
    EXPECT_TRUE(Parent->IsChildOf(Base));
    EXPECT_TRUE(Parent->IsChildOf(UObject::StaticClass()));
    EXPECT_FALSE(Parent->IsChildOf(Leaf));
    EXPECT_FALSE(Base->IsChildOf(Parent));
}

TEST_F(ObjectTest, CastsAndIterator)
{
    int32 Before = 0;
    // Derived objects from earlier tests may still exist, so take a baseline and later expect
    // exactly one more.
    for (TObjectIterator<UTestDerivedThing> It; It; ++It)
    {
        ++Before;
    }
    UTestDerivedThing* Derived = NewObject<UTestDerivedThing>();
    UObject* AsObject = Derived;
    EXPECT_EQ(Cast<UTestThing>(AsObject), Derived);
    // ExactCast does not accept a subclass: the object is a UTestDerivedThing, not exactly a
    // UTestThing.
    EXPECT_EQ(ExactCast<UTestThing>(AsObject), nullptr);
    // Part is a plain UTestThing, so casting it down to the derived class gives null.
    EXPECT_EQ(Cast<UTestDerivedThing>(static_cast<UObject*>(Derived->Part)), nullptr);
    EXPECT_EQ(Cast<UTestThing>(static_cast<UObject*>(nullptr)), nullptr);

    int32 Seen = 0;
    uint32 LastId = 0;
    for (TObjectIterator<UTestDerivedThing> It; It; ++It)
    {
        EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
        // Strictly rising IDs prove creation order and also that no object is visited twice.
        // Starting from 0 requires the first ID to be above 0.
        EXPECT_GT(It->GetUniqueID(), LastId);
        LastId = It->GetUniqueID();
        ++Seen;
    }
    EXPECT_EQ(Seen, Before + 1);
}

TEST_F(ObjectTest, NamesOfFreedObjectsAreFreeAndNewObjectsAreFoundByTheirOwn)
{
    // The lookup keeps the entries of freed objects for new ones: a kept entry must carry only its new
    // object's outer and name.
    UPackage* Package = CreatePackage("/Game/Tests/Reuse");
    for (int32 Round = 0; Round < 3; ++Round)
    {
        TArray<UTestThing*> Things;
        for (int32 Index = 0; Index < 300; ++Index)
        {
            Things.Add(NewObject<UTestThing>(Package, FName(FString::Printf("Thing%d", Index))));
        }
        UTestThing* Inner = NewObject<UTestThing>(Things[0], "Thing1");
        for (int32 Index = 0; Index < Things.Num(); ++Index)
        {
            ASSERT_EQ(StaticFindObject(nullptr, Package, FString::Printf("Thing%d", Index)), Things[Index]);
        }
        EXPECT_EQ(StaticFindObject(nullptr, Things[0], "Thing1"), Inner) << "the outer is part of the key";
        ASSERT_TRUE(Things[7]->Rename("Renamed"));
        EXPECT_EQ(StaticFindObject(nullptr, Package, "Thing7"), nullptr);
        EXPECT_EQ(StaticFindObject(nullptr, Package, "Renamed"), Things[7]);
        for (UTestThing* Thing : Things)
        {
            Thing->MarkPendingKill();
        }
        EXPECT_EQ(StaticFindObject(nullptr, Package, "Thing3"), nullptr);
        PurgePendingKillObjects();
        EXPECT_EQ(StaticFindObject(nullptr, Package, "Renamed"), nullptr);
    }
}
