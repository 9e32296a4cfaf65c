#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "services/pool/pool_registry.h"
#include "services/pool/poolable.h"
#include "services/pool/spawn_pool.h"
#include "tests/support/log_capture.h"

using namespace engine;

namespace {

// Counts what a pooled ball hears: its own engine callbacks and the pool's.
struct Ball : MonoBehaviour, Poolable {
    int awakes = 0;
    int enables = 0;
    int spawns = 0;
    int despawns = 0;
    bool activeWhenSpawned = false;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnSpawned() override {
        ++spawns;
        activeWhenSpawned = gameObject()->activeInHierarchy();
    }
    void OnDespawned() override { ++despawns; }
};

// A pool named "Balls" in the scene and an inactive ball template, as a
// level sets them up.
class SpawnPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetDeterministic(true, 1.0f / 60.0f);
        Runtime::Reset();
        Debug::SetLogHandler(log);
        pool = GameObject::Create("pool")->AddComponent<SpawnPool>();
        pool->poolName = "Balls";
        prefab = GameObject::Create("ball");
        prefab->SetActive(false);
        prefab->AddComponent<Ball>();
        prefab->transform()->SetPosition({0.0f, 5.0f, 0.0f});
        prefab->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    }
    void TearDown() override {
        Debug::ResetLogHandler();
        Runtime::Reset();
    }

    // Warnings and errors only.
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>(LogType::Warning);
    SpawnPool* pool = nullptr;
    GameObject* prefab = nullptr;
};

TEST_F(SpawnPoolTest, ADespawnedInstanceIsHandedOutAgain) {
    Transform* first = pool->Spawn(prefab);
    ASSERT_NE(first, nullptr);
    GameObject* ball = first->gameObject();
    EXPECT_NE(ball, prefab);
    EXPECT_TRUE(ball->activeInHierarchy());
    EXPECT_EQ(first->parent(), pool->transform());
    EXPECT_EQ(first->position(), Vector3(0.0f, 5.0f, 0.0f));
    EXPECT_TRUE(pool->IsSpawned(ball));

    first->SetLocalScale({3.0f, 3.0f, 3.0f});
    EXPECT_TRUE(pool->Despawn(first));
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_EQ(first->parent(), pool->transform());
    EXPECT_FALSE(pool->IsSpawned(ball));

    Transform* again = pool->Spawn(prefab, {1.0f, 2.0f, 3.0f}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_EQ(again->position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(again->localScale(), Vector3(0.5f, 0.5f, 0.5f));

    auto* heard = ball->GetComponent<Ball>();
    EXPECT_EQ(heard->awakes, 1);
    EXPECT_EQ(heard->enables, 2);
    EXPECT_EQ(heard->spawns, 2);
    EXPECT_EQ(heard->despawns, 1);
    EXPECT_TRUE(heard->activeWhenSpawned);
    EXPECT_TRUE(log->empty());
}

TEST_F(SpawnPoolTest, EachTemplateHasItsOwnParkedCopies) {
    GameObject* coin = GameObject::Create("coin");
    coin->SetActive(false);
    Transform* ball = pool->Spawn(prefab);
    pool->Despawn(ball);
    Transform* firstCoin = pool->Spawn(coin);
    EXPECT_NE(firstCoin, ball);
    EXPECT_EQ(firstCoin->gameObject()->name, "coin");
    EXPECT_EQ(pool->Spawn(prefab), ball);
    EXPECT_EQ(pool->spawnedCount(), 2);
}

TEST_F(SpawnPoolTest, DespawningTwiceIsHarmlessAndLoggedOnce) {
    Transform* ball = pool->Spawn(prefab);
    EXPECT_TRUE(pool->Despawn(ball));
    EXPECT_FALSE(pool->Despawn(ball));
    ASSERT_EQ(log->messages().size(), 1u);
    EXPECT_NE(log->messages()[0].find("already despawned"), std::string::npos);
    EXPECT_EQ(ball->gameObject()->GetComponent<Ball>()->despawns, 1);
    // Parked once only: two spawns give two different objects.
    Transform* a = pool->Spawn(prefab);
    Transform* b = pool->Spawn(prefab);
    EXPECT_EQ(a, ball);
    EXPECT_NE(b, ball);
}

TEST_F(SpawnPoolTest, ObjectsTheSpawnPoolDidNotHandOutAreRefused) {
    GameObject* stranger = GameObject::Create("stranger");
    SpawnPool* other = GameObject::Create("other")->AddComponent<SpawnPool>();
    Transform* theirs = other->Spawn(prefab);
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_FALSE(pool->Despawn(theirs));
    EXPECT_FALSE(pool->Despawn(static_cast<GameObject*>(nullptr)));
    EXPECT_EQ(pool->Spawn(nullptr), nullptr);
    EXPECT_EQ(log->messages().size(), 4u);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(theirs->gameObject()->activeSelf());
}

TEST_F(SpawnPoolTest, AnInstanceDestroyedWhileSpawnedIsForgotten) {
    Transform* ball = pool->Spawn(prefab);
    Ref<GameObject> destroyed(ball->gameObject());
    Object::Destroy(ball->gameObject());
    PlayerLoop::RunFrame();
    ASSERT_FALSE(destroyed);
    EXPECT_EQ(pool->spawnedCount(), 0);
    Transform* next = pool->Spawn(prefab);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_TRUE(log->empty());
}

TEST_F(SpawnPoolTest, ParkedInstancesDestroyedWithoutThePoolAreSkipped) {
    Transform* a = pool->Spawn(prefab);
    Transform* b = pool->Spawn(prefab);
    pool->Despawn(a);
    pool->Despawn(b);
    Object::Destroy(b->gameObject());
    PlayerLoop::RunFrame();
    EXPECT_EQ(pool->Spawn(prefab), a);
    Transform* fresh = pool->Spawn(prefab);
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, a);
}

TEST_F(SpawnPoolTest, SpawnPlacesUnderAParentOrAtAPose) {
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    prefab->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});

    Transform* underParent = pool->Spawn(prefab, holder->transform());
    EXPECT_EQ(underParent->parent(), holder->transform());
    EXPECT_EQ(underParent->position(), Vector3(11.0f, 0.0f, 0.0f));

    Transform* posed =
        pool->Spawn(prefab, {0.0f, 1.0f, 0.0f}, Quaternion::Euler(0, 0, 90), holder->transform());
    EXPECT_EQ(posed->parent(), holder->transform());
    EXPECT_EQ(posed->position(), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(posed->rotation() == Quaternion::Euler(0, 0, 90));

    // Parked back under the pool, and placed afresh when reused.
    pool->Despawn(posed);
    EXPECT_EQ(posed->parent(), pool->transform());
    Transform* reused = pool->Spawn(prefab, {0.0f, 0.0f, 7.0f}, Quaternion::identity());
    EXPECT_EQ(reused, posed);
    EXPECT_EQ(reused->parent(), pool->transform());
    EXPECT_EQ(reused->position(), Vector3(0.0f, 0.0f, 7.0f));
}

TEST_F(SpawnPoolTest, ANewInstanceWakesUpAlreadyInPlace) {
    struct Where : MonoBehaviour {
        Vector3 seen;
        void OnEnable() override { seen = transform()->position(); }
    };
    prefab->AddComponent<Where>();
    Transform* ball = pool->Spawn(prefab, {4.0f, 0.0f, 0.0f}, Quaternion::identity());
    EXPECT_EQ(ball->gameObject()->GetComponent<Where>()->seen, Vector3(4.0f, 0.0f, 0.0f));
}

TEST_F(SpawnPoolTest, DelayedDespawnSkipsAnInstanceHandedOutAgain) {
    Transform* ball = pool->Spawn(prefab);
    EXPECT_TRUE(pool->Despawn(ball->gameObject(), 0.5f));
    PlayerLoop::RunFrames(29);
    EXPECT_TRUE(pool->IsSpawned(ball->gameObject()));
    PlayerLoop::RunFrames(2);
    EXPECT_FALSE(pool->IsSpawned(ball->gameObject()));

    // Taken back and handed out again before the timer ends: it stays out.
    EXPECT_EQ(pool->Spawn(prefab), ball);
    pool->Despawn(ball->gameObject(), 0.5f);
    pool->Despawn(ball);
    EXPECT_EQ(pool->Spawn(prefab), ball);
    PlayerLoop::RunFrames(40);
    EXPECT_TRUE(pool->IsSpawned(ball->gameObject()));
    EXPECT_TRUE(log->empty());
}

TEST_F(SpawnPoolTest, DespawnAllAndPreload) {
    EXPECT_EQ(pool->Preload(prefab, 3), 3);
    EXPECT_EQ(pool->parkedCount(), 3);
    std::vector<Transform*> balls;
    for (int i = 0; i < 5; ++i) balls.push_back(pool->Spawn(prefab));
    EXPECT_EQ(pool->spawnedCount(), 5);
    EXPECT_EQ(pool->parkedCount(), 0);
    pool->DespawnAll();
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(pool->parkedCount(), 5);
    for (Transform* ball : balls) EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_EQ(pool->transform()->childCount(), 5);
}

TEST_F(SpawnPoolTest, ManyBallsComeAndGoWithoutGrowingThePool) {
    std::vector<Transform*> out;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 200; ++i) out.push_back(pool->Spawn(prefab));
        // Some fall off the piece and are destroyed rather than returned.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (i % 10 == 0) {
                Object::Destroy(out[i]->gameObject());
            } else {
                pool->Despawn(out[i]);
            }
        }
        out.clear();
        PlayerLoop::RunFrame();
    }
    // Every round reuses the 180 returned and makes 20 to replace the lost.
    EXPECT_EQ(pool->spawnedCount(), 0);
    EXPECT_EQ(pool->parkedCount(), 180);
    EXPECT_EQ(pool->transform()->childCount(), 180);
    EXPECT_TRUE(log->empty());
}

TEST_F(SpawnPoolTest, PoolsAreFoundByName) {
    SpawnPool* effects = GameObject::Create("effects")->AddComponent<SpawnPool>();
    effects->poolName = "Effects";
    EXPECT_EQ(PoolRegistry::Find("Balls"), pool);
    EXPECT_EQ(PoolRegistry::Find("Effects"), effects);
    EXPECT_TRUE(PoolRegistry::Contains("Effects"));
    EXPECT_FALSE(PoolRegistry::Contains("Coins"));
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(PoolRegistry::Find("Coins"), nullptr);
    EXPECT_EQ(log->messages().size(), 1u);
    Object::Destroy(effects->gameObject());
    PlayerLoop::RunFrame();
    EXPECT_FALSE(PoolRegistry::Contains("Effects"));
}

TEST_F(SpawnPoolTest, APoolGoesWithItsScene) {
    SceneManager::RegisterScene("level", [](Scene&) {
        GameObject::Create("level pool")->AddComponent<SpawnPool>()->poolName = "Level";
    });
    SceneManager::RegisterScene("empty", [](Scene&) {});
    SceneManager::LoadScene("level");
    PlayerLoop::RunFrame();
    SpawnPool* levelPool = PoolRegistry::Find("Level");
    ASSERT_NE(levelPool, nullptr);
    GameObject* keptTemplate = GameObject::Create("template");
    Object::DontDestroyOnLoad(keptTemplate);
    Ref<GameObject> spawned(levelPool->Spawn(keptTemplate)->gameObject());
    SceneManager::LoadScene("empty");
    PlayerLoop::RunFrame();
    EXPECT_FALSE(PoolRegistry::Contains("Level"));
    EXPECT_FALSE(spawned);
}

}  // namespace
