// The starting world built from the "World/" templates.
#include <vector>

#include "FrameworkTestWorld.h"
#include "ads/Register.h"
#include "app/GameLoop.h"
#include "battle/Register.h"
#include "board/Block.h"
#include "board/MapManager.h"
#include "board/Register.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "framework/AudioManager.h"
#include "framework/CameraSet.h"
#include "framework/GameWorld.h"
#include "progress/Register.h"
#include "screens/Register.h"
#include "screens/UIManager.h"

namespace {
// The base set-up runs first, then the component types of five modules are registered on top of
// it. BuildGameWorld is left to each test, so that a test can alter the world before it is built.
class GameWorld : public FrameworkTestWorld {
protected:
    void SetUp() override {
        FrameworkTestWorld::SetUp();
        RegisterBoardComponents();
        RegisterProgressComponents();
        RegisterBattleComponents();
        RegisterScreensComponents();
        RegisterAdsComponents();
    }
};
}  // namespace

TEST_F(GameWorld, BuildsCanvasesCameraSceneAndManagersInOrder) {
    BuildGameWorld(w);
    std::vector<std::string> roots;
    for (auto* r : w.Roots()) roots.push_back(r->Name());
    // The whole list is compared, so an extra root or two roots swapped fail as well as a missing
    // one.
    EXPECT_EQ(roots, (std::vector<std::string>{"Canvas", "DynamicCanvas", "Main Camera", "Scene", "Managers"}));

    auto* canvas = w.Find("Canvas")->GetComponent<eng::Canvas>();
    auto* dynamic = w.Find("DynamicCanvas")->GetComponent<eng::Canvas>();
    ASSERT_TRUE(canvas && dynamic);
    EXPECT_EQ(canvas->referenceWidth, 1125);
    EXPECT_EQ(canvas->referenceHeight, 2436);
    EXPECT_LT(canvas->sortingOrder, dynamic->sortingOrder);
    EXPECT_TRUE(w.Find("Canvas")->GetComponent<eng::RectTransform>());

    eng::GameObject* camera = w.Find("Main Camera");
    EXPECT_EQ(camera->LocalPosition(), (eng::Vec3{0, 0, -10}));
    EXPECT_TRUE(camera->GetComponent<CameraSet>());

    eng::GameObject* ground = w.FindWithTag("ground");
    ASSERT_TRUE(ground);
    auto* box = ground->GetComponent<eng::BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(ground->GetComponent<eng::Rigidbody2D>());  // static
    // The sum is the collider's top edge: centre height, plus offset, plus half the size. The
    // object's scale is left out, so the formula holds for an unscaled ground.
    EXPECT_NEAR(ground->Position().y + box->offset.y + box->size.y / 2, -4.6f, 1e-5);
    EXPECT_NEAR(box->size.x, 9, 1e-5);

    eng::GameObject* board = w.Find("Scene/Board");
    ASSERT_TRUE(board);
    auto* map = board->GetComponent<MapManager>();
    ASSERT_TRUE(map);
    EXPECT_EQ(MapManager::Instance(), map);
    EXPECT_NEAR(board->LocalScale().x, 0.62f, 1e-6);
    // No frame has been stepped yet, so the test sets the map up itself before it asks for block
    // positions or reads blockArr.
    map->InitMap();
    eng::Vec3 first = map->GetBlockPos(0, 0);
    EXPECT_NEAR(first.x, -3.72f, 1e-4);
    EXPECT_NEAR(first.y, 3.64f, 1e-4);
    // The bottom cells sit just above the ground, the right column clear of the boss at x ~ 2.9.
    float cellHalf = 0.45f * 0.62f;
    // Half a cell is 0.45 * 0.62 = 0.279, so the centres of the bottom row must lie above -4.6 +
    // 0.279 = -4.321.
    EXPECT_GT(map->GetBlockPos(14, 0).y - cellHalf, -4.6f);
    // The limit on the right is 2.9 - 1.1 = 1.8, which leaves the centre of column 9 at most 1.8 -
    // 0.279 = 1.521.
    EXPECT_LT(map->GetBlockPos(14, 9).x + cellHalf, 2.9f - 1.1f);
    auto* frame = board->Find("boardBg")->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(frame);
    EXPECT_LT(frame->layer, map->blockArr[0][0]->sp->layer);

    // Lookup goes by the exact object name, "RoleManaager" included, so a rename in the templates
    // has to be made here too. The name is printed when its object is not found.
    for (const char* m : {"GameManager", "EnemyManager", "RoleManaager", "UIManager", "GameConfig", "AudioManager",
                          "SDKManager", "GameLoop"})
        EXPECT_TRUE(w.Find(std::string("Managers/") + m)) << m;
    auto* music = w.Find("Managers/AudioManager")->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->music);
    EXPECT_TRUE(w.Find("Managers/GameLoop")->GetComponent<GameLoop>());
    EXPECT_TRUE(AudioManager::Instance());

    ASSERT_TRUE(UIManager::Instance());
    // Both pointers must be the very objects found by name at the root.
    EXPECT_EQ(UIManager::Instance()->canvasTf, w.Find("Canvas"));
    EXPECT_EQ(UIManager::Instance()->dynamicParentTf, w.Find("DynamicCanvas"));

    Steps(1);  // first frame: the camera is fitted to the 1125 x 2436 screen and the title opens
    EXPECT_FLOAT_EQ(camera->GetComponent<eng::Camera>()->orthographicSize, 9.0f);
    EXPECT_TRUE(UIManager::Instance()->Find("LoginUI"));
}

TEST_F(GameWorld, WithoutAResourceStoreItSaysSo) {
    // The store is taken away before the build, which must then throw a ResourceError.
    w.resources = nullptr;
    EXPECT_THROW(BuildGameWorld(w), eng::ResourceError);
}
