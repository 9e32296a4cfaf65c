#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/player_loop.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

// Writes down every physics message its object hears, as "Enter:other" etc.
struct MessageLog : MonoBehaviour {
    std::vector<std::string> lines;
    // Also written here when set, for logs whose object may be destroyed.
    std::vector<std::string>* sink = nullptr;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider* other) override { Add("TriggerEnter", other); }
    void OnTriggerExit(Collider* other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Add("CollisionEnter", collision.collider);
    }
    void OnCollisionExit(const Collision& collision) override {
        Add("CollisionExit", collision.collider);
    }
    int Count(const std::string& line) const {
        int count = 0;
        for (const std::string& entry : lines) count += entry == line ? 1 : 0;
        return count;
    }

private:
    void Add(const char* what, Collider* other) {
        lines.push_back(std::string(what) + ":" + (other ? other->gameObject()->name : "null"));
        if (sink != nullptr) sink->push_back(lines.back());
    }
};

// Every test starts from an empty runtime in deterministic time, one fixed
// step per frame (0.02 s) so that a frame count is a step count.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Time::SetDeterministic(true, 0.02f);
    }
    void TearDown() override {
        Runtime::Reset();
        Time::SetDeterministic(true);
    }

    static void Steps(int count) { PlayerLoop::RunFrames(count); }

    static GameObject* Ball(const std::string& name, Vector3 position, float radius = 0.5f,
                            bool kinematic = false) {
        GameObject* ball = GameObject::Create(name);
        ball->transform()->SetPosition(position);
        ball->AddComponent<SphereCollider>()->SetRadius(radius);
        Rigidbody* body = ball->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        return ball;
    }

    static GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                           bool trigger = false) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetPosition(position);
        auto* collider = box->AddComponent<BoxCollider>();
        collider->SetSize(size);
        collider->SetIsTrigger(trigger);
        return box;
    }
};
