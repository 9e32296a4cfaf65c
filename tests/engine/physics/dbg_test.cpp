#include "tests/engine/physics/physics_fixture.h"
#include <cstdio>
TEST_F(PhysicsTest, Dbg) {
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto* floorLog = floor->AddComponent<MessageLog>();
    GameObject* cart = GameObject::Create("cart");
    cart->transform()->SetPosition({0, 0.76f, 0});
    cart->AddComponent<Rigidbody>();
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    wheel->transform()->SetLocalPosition({0.5f, -0.5f, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
    GameObject* other = GameObject::Create("otherWheel", cart->transform());
    other->transform()->SetLocalPosition({-0.5f, -0.5f, 0});
    other->AddComponent<SphereCollider>()->SetRadius(0.25f);
    size_t n = 0;
    for (int i = 0; i < 60; ++i) { Steps(1); printf("%d y=%.5f x=%.5f rotz=%.3f", i, cart->transform()->position().y, cart->transform()->position().x, cart->transform()->eulerAngles().z); for (; n < floorLog->lines.size(); ++n) printf(" %s", floorLog->lines[n].c_str()); printf("\n"); }
}
