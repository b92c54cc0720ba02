// Components listed by content classes: attached by name and socket, owned, registered and playing with the
// actor.
#include "EngineTestTypes.h"

#include "Assets/AssetLoader.h"
#include "CoreUObject/UObject/ObjectIterator.h"
#include "Support/Content/TempContent.h"

namespace
{
// Loads actor classes from JSON files written into a temporary content root, spawns them and
// checks the components that their lists add. LoadClassFile writes and loads a class, the world of
// the base fixture spawns it, and FindScene or GetComponents looks at the result. The cases cover
// attachment, ownership and play, the templates held by the class default object, the choice of a
// root, and the error for an unknown parent. Most of them share one JSON text under different
// class names.
class ContentComponentsTest : public FWorldFixture
{
protected:
    /** Each test names its own class: a class stays registered after its content root is gone. */
    UClass* LoadClassFile(const std::string& Name, const std::string& Json)
    {
        // The name serves as file, package and class name at once: "Rootless" is written to
        // Things/Rootless.json and loaded as /Game/Things/Rootless.Rootless_C. The result is null
        // when the loader refuses the file, which the unknown parent test relies on.
        Content.Write("Things/" + Name + ".json", Json);
        return LoadClass<AActor>(nullptr, FString(("/Game/Things/" + Name + "." + Name + "_C").c_str()));
    }

    // Searches the actor's scene components by name and returns null when none has it, so callers
    // check the result before using it.
    USceneComponent* FindScene(const AActor* Actor, const char* Name) const
    {
        TArray<USceneComponent*> Components;
        Actor->GetComponents(Components);
        for (USceneComponent* Component : Components)
        {
            if (Component->GetFName() == FName(Name))
            {
                return Component;
            }
        }
        return nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own content root.
    FTempContent Content;
};

// Arm names no parent and so hangs from the actor's root; Hand hangs from Arm at a socket; Input
// is listed without a parent or a location. The parent class brings its own Body component, which
// makes four in all.
const char* const ArmClass = R"({
    "Class": "Class", "Parent": "/Script/EngineTests.TestActor",
    "Components": [
        {"Class": "/Script/Engine.SceneComponent", "Name": "Arm", "RelativeLocation": [10, 0, 0]},
        {"Class": "/Script/EngineTests.TestLogComponent", "Name": "Hand", "Parent": "Arm", "Socket": "Grip",
         "RelativeLocation": [0, 5, 0]},
        {"Class": "/Script/Engine.InputComponent", "Name": "Input"}
    ]})";

TEST_F(ContentComponentsTest, ListedComponentsHangFromTheirParentAndSocketKeepingTheirValues)
{
    UClass* Class = LoadClassFile("ArmedForTransforms", ArmClass);
    ASSERT_NE(Class, nullptr);
    const FVector Location(100.f, 0.f, 0.f);
    ATestActor* Actor = Cast<ATestActor>(World->SpawnActor(Class, &Location));
    ASSERT_NE(Actor, nullptr);

    USceneComponent* Arm = FindScene(Actor, "Arm");
    USceneComponent* Hand = FindScene(Actor, "Hand");
    ASSERT_NE(Arm, nullptr);
    ASSERT_NE(Hand, nullptr);
    // Without a "Parent" key the component is attached to the existing root, here the Body created
    // by the ATestActor constructor.
    EXPECT_EQ(Arm->GetAttachParent(), Actor->Body);
    EXPECT_EQ(Hand->GetAttachParent(), Arm);
    EXPECT_EQ(Hand->GetAttachSocketName(), FName("Grip"));
    // Kept relative: the values the list gave, composed with the parents' transforms.
    EXPECT_EQ(Arm->GetRelativeLocation(), FVector(10.f, 0.f, 0.f));
    // The sum is 100 from the actor, 10 from Arm and (0, 5, 0) from Hand, giving (110, 5, 0). The
    // socket name is kept but adds no offset here.
    EXPECT_EQ(Hand->GetComponentLocation(), FVector(110.f, 5.f, 0.f));
}

TEST_F(ContentComponentsTest, ListedComponentsAreOwnedRegisteredAndBeginPlayWithTheActor)
{
    UClass* Class = LoadClassFile("ArmedForPlay", ArmClass);
    ASSERT_NE(Class, nullptr);
    // Cleared after loading, so the log compared below holds just what spawning caused.
    TestLog().clear();
    FActorSpawnParameters Parameters;
    // A fixed name makes the log entries predictable, as they begin with the object's name.
    Parameters.Name = FName("Armed1");
    AActor* Actor = World->SpawnActor(Class, nullptr, nullptr, Parameters);
    ASSERT_NE(Actor, nullptr);

    TArray<UActorComponent*> Components;
    Actor->GetComponents(Components);
    ASSERT_EQ(Components.Num(), 4);
    // Default subobjects first, then the listed ones in list order.
    EXPECT_EQ(Components[0]->GetFName(), FName("Body"));
    EXPECT_EQ(Components[1]->GetFName(), FName("Arm"));
    EXPECT_EQ(Components[2]->GetFName(), FName("Hand"));
    EXPECT_EQ(Components[3]->GetFName(), FName("Input"));
    for (UActorComponent* Component : Components)
    {
        EXPECT_TRUE(Component->IsRegistered()) << *Component->GetName();
        EXPECT_EQ(Component->GetOwner(), Actor);
    }
    // Arm and Input are plain engine classes that write no log, which leaves three entries: the
    // actor, then its two logging components in list order.
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"Armed1:BeginPlay", "Body:BeginPlay", "Hand:BeginPlay"}));
    Step();
    // Index 2 is Hand, as checked above. One step gives one tick, so a component from the list
    // ticks like one made in a constructor.
    EXPECT_EQ(Cast<UTestLogComponent>(Components[2])->TickCount, 1);
}

TEST_F(ContentComponentsTest, TheClassDefaultsComponentsAreTemplatesThatIterationSkips)
{
    UClass* Class = LoadClassFile("ArmedForIteration", ArmClass);
    ASSERT_NE(Class, nullptr);
    const UObject* Defaults = Class->GetDefaultObject();
    for (TObjectIterator<UTestLogComponent> It; It; ++It)
    {
        // The templates have the class default object as their outer, and that is how a template
        // showing up in the iteration would be recognised.
        EXPECT_NE((*It)->GetOuter(), Defaults);
    }
}

TEST_F(ContentComponentsTest, AnActorWithoutARootTakesItsFirstUnparentedComponent)
{
    UClass* Class = LoadClassFile("Rootless", R"({
        "Class": "Class", "Parent": "/Script/Engine.Actor",
        "Components": [
            {"Class": "/Script/Engine.SceneComponent", "Name": "Base"},
            {"Class": "/Script/Engine.SceneComponent", "Name": "Top", "Parent": "Base", "RelativeLocation": [0, 0, 50]}
        ]})");
    ASSERT_NE(Class, nullptr);
    const FVector Location(0.f, 30.f, 0.f);
    AActor* Actor = World->SpawnActor(Class, &Location);
    ASSERT_NE(Actor, nullptr);
    ASSERT_NE(Actor->GetRootComponent(), nullptr);
    // AActor brings no root here, so Base, the first entry without a parent, takes that role. The
    // spawn location then applies to it, and Top lands at (0, 30, 0) + (0, 0, 50).
    EXPECT_EQ(Actor->GetRootComponent()->GetFName(), FName("Base"));
    EXPECT_EQ(Actor->GetActorLocation(), Location);
    EXPECT_EQ(FindScene(Actor, "Top")->GetComponentLocation(), FVector(0.f, 30.f, 50.f));
}

TEST_F(ContentComponentsTest, AnUnknownParentFailsTheClassWithTheFileAndTheKey)
{
    FLogCapture Capture;
    UClass* Class = LoadClassFile("Orphaned", R"({
        "Class": "Class", "Parent": "/Script/EngineTests.TestActor",
        "Components": [{"Class": "/Script/Engine.SceneComponent", "Name": "Orphan", "Parent": "Nowhere"}]})");
    EXPECT_EQ(Class, nullptr);

    const TArray<FLoadError>& Errors = FContentLoader::Get().GetErrors();
    ASSERT_EQ(Errors.Num(), 1);
    // Just the end of the path is compared, because the front depends on where the temporary root
    // lies.
    EXPECT_TRUE(Errors[0].File.EndsWith("Things/Orphaned.json")) << *Errors[0].File;
    // The key is the path inside the JSON, with the index of the list entry, so an author can find
    // the faulty line among many components.
    EXPECT_EQ(Errors[0].Key, FString("Components[0].Parent"));
    EXPECT_TRUE(Errors[0].Reason.Contains("Nowhere")) << *Errors[0].Reason;
}
} // namespace
