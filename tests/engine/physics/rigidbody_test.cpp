#include "engine/physics/rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"

namespace kivo {
namespace {

constexpr float kStep = 0.02f;

class RigidbodyTest : public testing::Test {
protected:
    RigidbodyTest() {
        body = world.CreateGameObject("sphere")->AddComponent<Rigidbody>();
        body->angularDrag = 0.0f;
    }

    // Frames of 1/50 s give exactly one fixed step each.
    void StepFixed(int steps) {
        for (int i = 0; i < steps; ++i) world.Step(kStep);
    }

    World world;
    Rigidbody* body;
};

TEST_F(RigidbodyTest, StepsOnTheFixedClockWhateverTheFrameRate) {
    body->angularVelocity = Vec3(0, 1, 0);
    world.StepFrames(60);  // one second at 60 frames per second: 50 fixed steps
    EXPECT_NEAR(Angle(body->rotation(), AngleAxis(glm::degrees(1.0f), Vec3(0, 1, 0))), 0.0f, 0.01f);

    world.StepFrames(1);  // 1/60 s is not yet a whole step: nothing turns
    EXPECT_NEAR(Angle(body->rotation(), AngleAxis(glm::degrees(1.0f), Vec3(0, 1, 0))), 0.0f, 0.01f);
}

TEST_F(RigidbodyTest, TorqueAddsAngularVelocityOverTheNextStepAboutTheWorldAxis) {
    body->transform().SetRotation(Euler(0, 0, 90));  // the body's x axis points along world y
    body->inertiaTensor = Vec3(4, 1, 1);
    body->AddTorque(Vec3(0, 2, 0));
    StepFixed(1);
    EXPECT_NEAR(glm::distance(body->angularVelocity, Vec3(0, 2.0f / 4.0f * kStep, 0)), 0.0f, 1e-6f);

    body->AddTorque(Vec3(0, 2, 0));
    world.Step(0.01f);  // half a step: the torque waits for the step
    EXPECT_NEAR(body->angularVelocity.y, 0.01f, 1e-6f);
    world.Step(0.01f);
    EXPECT_NEAR(body->angularVelocity.y, 0.02f, 1e-6f);
}

TEST_F(RigidbodyTest, DragDampsEachStepAndTheBodyCoastsToRest) {
    body->angularDrag = 2.0f;
    body->angularVelocity = Vec3(0, 3, 0);
    StepFixed(50);
    EXPECT_NEAR(body->angularVelocity.y, 3.0f * std::pow(1.0f / (1.0f + kStep * 2.0f), 50.0f), 1e-4f);
    StepFixed(1000);
    EXPECT_LT(glm::length(body->angularVelocity), 1e-6f);
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedAtItsMaximum) {
    body->maxAngularVelocity = 3.5f;
    body->AddTorque(Vec3(1000, 0, 1000));
    StepFixed(1);
    EXPECT_NEAR(glm::length(body->angularVelocity), 3.5f, 1e-5f);
    EXPECT_NEAR(body->angularVelocity.x, body->angularVelocity.z, 1e-5f);  // the direction is kept

    body->maxAngularVelocity = 2.5f;  // lowering the cap holds the next step to it
    StepFixed(1);
    EXPECT_NEAR(glm::length(body->angularVelocity), 2.5f, 1e-5f);
}

TEST_F(RigidbodyTest, ADisabledBodyKeepsStill) {
    body->angularVelocity = Vec3(0, 1, 0);
    body->SetEnabled(false);
    StepFixed(10);
    EXPECT_EQ(body->rotation(), kIdentityRotation);
    body->SetEnabled(true);
    StepFixed(10);
    EXPECT_GT(Angle(body->rotation(), kIdentityRotation), 1.0f);
}

TEST_F(RigidbodyTest, ABodyUnderATurnedParentSpinsAboutWorldAxes) {
    GameObject* parent = world.CreateGameObject("ring");
    parent->transform().SetRotation(Euler(90, 0, 0));
    body->transform().SetParent(&parent->transform(), false);
    body->angularVelocity = Vec3(0, glm::radians(90.0f) / (20 * kStep), 0);  // under the default cap
    StepFixed(20);
    EXPECT_NEAR(Angle(body->rotation(), Euler(0, 90, 0) * Euler(90, 0, 0)), 0.0f, 0.01f);
}

}  // namespace
}  // namespace kivo
