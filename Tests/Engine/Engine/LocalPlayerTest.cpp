// CreatePlayer and RemovePlayer: controller ids, the local-player limit, creation order and removal.
#include "EngineTestTypes.h"

#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/HUD/HUD.h"
#include "Engine/Kismet/GameplayStatics.h"

// Drives local players through CreatePlayer and RemovePlayer in the fixture's World and reads the
// outcome back from the controllers and the GameInstance. An id of -1 asks for the lowest free
// controller id, while an explicit id that is already held yields null. Controller ids and player
// indices are separate: GetPlayerController counts players in creation order, whatever their ids.
// The later tests cover possession of the default pawn, removal (also from inside an input
// handler), swapping ids, and a game mode that spawns a pawn while its world begins play.
TEST_F(FWorldFixture, CreatePlayerTakesLowestFreeIdAndRefusesTakenOnes)
{
    APlayerController* Two = UGameplayStatics::CreatePlayer(World, 2);
    ASSERT_NE(Two, nullptr);
    EXPECT_EQ(UGameplayStatics::CreatePlayer(World, 2), nullptr);
    // Only id 2 is held, so the next two requests fill the gap with 0 and 1 instead of continuing
    // at 3.
    APlayerController* Zero = UGameplayStatics::CreatePlayer(World, -1);
    APlayerController* One = UGameplayStatics::CreatePlayer(World, -1);
    // Ids 0, 1 and 2 are now held, which makes 3 the lowest free one.
    APlayerController* Three = UGameplayStatics::CreatePlayer(World, -1);
    ASSERT_TRUE(Zero && One && Three);
    EXPECT_EQ(Zero->GetLocalPlayer()->GetControllerId(), 0);
    EXPECT_EQ(One->GetLocalPlayer()->GetControllerId(), 1);
    EXPECT_EQ(Three->GetLocalPlayer()->GetControllerId(), 3);
    // The id is known when the input component is set up.
    EXPECT_EQ(Cast<ATestPlayerController>(Two)->SetupControllerId, 2);
    // The player with id 2 was created first and so has index 0; the one with id 3 came fourth and
    // has index 3. Index 4 is past the end and gives null.
    EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Two);
    EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 3), Three);
    EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 4), nullptr);
    EXPECT_NE(Two->GetHUD(), nullptr);
    EXPECT_EQ(Two->GetHUD()->PlayerOwner.Get(), Two);
}

TEST_F(FWorldFixture, LocalPlayerLimitIsEight)
{
    for (int32 Id = 0; Id < 8; ++Id)
    {
        EXPECT_NE(UGameplayStatics::CreatePlayer(World, Id), nullptr) << Id;
    }
    // With ids 0 to 7 held, an unused explicit id and a search for a free one are both refused,
    // and the failed calls leave the count at 8.
    EXPECT_EQ(UGameplayStatics::CreatePlayer(World, 8), nullptr);
    EXPECT_EQ(UGameplayStatics::CreatePlayer(World, -1), nullptr);
    EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 8);
}

TEST_F(FWorldFixture, CreatePlayerSpawnsAndPossessesTheDefaultPawn)
{
    // Must be set before CreatePlayer, because the pawn is spawned, begun and possessed within
    // that call: no frame is stepped before the checks.
    World->GetAuthGameMode()->DefaultPawnClass = ATestPawn::StaticClass();
    APlayerController* Player = UGameplayStatics::CreatePlayer(World, 0);
    ASSERT_NE(Player, nullptr);
    ATestPawn* Pawn = Cast<ATestPawn>(Player->GetPawn());
    ASSERT_NE(Pawn, nullptr);
    EXPECT_TRUE(Pawn->bBegunPlay);
    EXPECT_EQ(Pawn->GetController(), Player);
    EXPECT_EQ(Player->GetViewTarget(), Pawn);
}

TEST_F(FWorldFixture, RemovePlayerFreesTheIdAtOnce)
{
    World->GetAuthGameMode()->DefaultPawnClass = ATestPawn::StaticClass();
    APlayerController* Player = UGameplayStatics::CreatePlayer(World, 0);
    // Weak pointers can be asked after the removal whether their objects are gone, without keeping
    // them alive.
    TWeakObjectPtr<APawn> Pawn(Player->GetPawn());
    TWeakObjectPtr<AHUD> HUD(Player->GetHUD());
    // The second argument asks for the pawn to be destroyed along with the player.
    UGameplayStatics::RemovePlayer(Player, true);
    EXPECT_FALSE(IsValid(Player));
    EXPECT_FALSE(Pawn.IsValid());
    EXPECT_FALSE(HUD.IsValid());
    EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 0);
    // No frame has passed since the removal, yet id 0 is already free to be handed out again.
    APlayerController* Again = UGameplayStatics::CreatePlayer(World, -1);
    ASSERT_NE(Again, nullptr);
    EXPECT_EQ(Again->GetLocalPlayer()->GetControllerId(), 0);
    Step();
}

TEST_F(FWorldFixture, RemovePlayerInsideItsOwnInputHandlerDropsItsRemainingEvents)
{
    ATestPlayerController* Player = Cast<ATestPlayerController>(UGameplayStatics::CreatePlayer(World, 0));
    // The handler removes its own player on the first press, so A is received and B, queued for
    // the same frame, must not be.
    Player->bRemoveSelfOnPress = true;
    // The controller is freed at the end of the frame: what it received is collected outside it.
    TArray<FKey> Pressed;
    TArray<float> Horizontal;
    Player->PressedOut = &Pressed;
    Player->HorizontalOut = &Horizontal;
    FInputDeviceHub::Get().InjectKey(0, EKeys::A, true);
    FInputDeviceHub::Get().InjectKey(0, EKeys::B, true);
    Step();
    EXPECT_EQ(Pressed.Num(), 1);
    // Axis input is cut off as well: no value arrives in the frame of the removal.
    EXPECT_TRUE(Horizontal.IsEmpty());
    EXPECT_EQ(GameInstance->GetNumLocalPlayers(), 0);
    EXPECT_NE(UGameplayStatics::CreatePlayer(World, 0), nullptr);
    Step();
}

TEST_F(FWorldFixture, SetControllerIdSwapsWithTheHolder)
{
    APlayerController* A = UGameplayStatics::CreatePlayer(World, 0);
    APlayerController* B = UGameplayStatics::CreatePlayer(World, 1);
    // B holds id 1, so it takes over A's former id 0 and the two ids stay distinct.
    A->GetLocalPlayer()->SetControllerId(1);
    EXPECT_EQ(A->GetLocalPlayer()->GetControllerId(), 1);
    EXPECT_EQ(B->GetLocalPlayer()->GetControllerId(), 0);
}

TEST_F(FWorldFixture, ActorSpawnedInGameModeBeginPlayHasBegunAndBeenPossessed)
{
    // A fresh world whose game mode spawns an auto-possessed pawn from its BeginPlay.
    UWorld* Other = UWorld::CreateWorld(GameInstance);
    FActorSpawnParameters Parameters;
    Parameters.bDeferConstruction = true;
    ATestGameMode* Mode = Cast<ATestGameMode>(Other->SetGameMode(ATestGameMode::StaticClass()));
    ASSERT_NE(Mode, nullptr);
    // Set between SetGameMode and BeginPlay: the mode has to exist, but its BeginPlay must not
    // have run yet.
    Mode->bSpawnPawnInBeginPlay = true;
    Other->BeginPlay();
    EXPECT_TRUE(Mode->bSpawnedPawnHadBegunPlay);
    EXPECT_TRUE(Mode->bSpawnedPawnWasPossessed);
    Other->EndWorld();
    // The second world was created with the same GameInstance, so the fixture's own world is put
    // back as the current one.
    GameInstance->SetWorld(World);
}
