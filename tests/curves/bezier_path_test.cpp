// Bezier paths by arc length and the curve component that places them in
// the scene.

#include <gtest/gtest.h>

#include <cmath>

#include "curves/BezierPath.h"
#include "curves/CurveResource.h"
#include "curves/PathCreator.h"
#include "engine/Engine.h"

namespace twinpath {
namespace {

// A straight segment from (0,0,0) to (4,0,0) with evenly spaced controls:
// distance and x agree everywhere.
BezierPath Straight() { return BezierPath({{0, 0, 0}, {4.0f / 3, 0, 0}, {8.0f / 3, 0, 0}, {4, 0, 0}}); }

// Two cubic quarter circles of radius 1 around the origin, from (1,0,0)
// through (0,1,0) to (-1,0,0).
BezierPath HalfCircle() {
    const float k = 0.5522847f;
    return BezierPath({{1, 0, 0}, {1, k, 0}, {k, 1, 0}, {0, 1, 0}, {-k, 1, 0}, {-1, k, 0}, {-1, 0, 0}});
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(BezierPathTest, LengthAndPointsFollowTheArc) {
    const BezierPath line = Straight();
    EXPECT_NEAR(line.length(), 4.0f, 1e-4f);
    for (float d : {0.0f, 0.5f, 1.7f, 3.99f}) ExpectNear(line.GetPointAtDistance(d), Vec3(d, 0, 0));

    const BezierPath half = HalfCircle();
    EXPECT_EQ(half.segmentCount(), 2);
    EXPECT_NEAR(half.length(), 3.14159f, 2e-3f);
    // Equal distances are equal angles on the circle, across the joint too.
    for (float d : {0.3f, 1.0f, 1.5708f, 2.4f}) {
        const Vec3 p = half.GetPointAtDistance(d);
        EXPECT_NEAR(glm::length(p), 1.0f, 1e-3f);
        EXPECT_NEAR(std::atan2(p.y, p.x), d, 3e-3f) << d;
    }
}

TEST(BezierPathTest, DistancesPastTheEndsFollowTheEndRule) {
    const BezierPath line = Straight();
    struct Case {
        EndOfPathInstruction rule;
        float distance, x;
    };
    const Case cases[] = {
        {EndOfPathInstruction::Stop, -2.0f, 0.0f},   {EndOfPathInstruction::Stop, 9.0f, 4.0f},
        {EndOfPathInstruction::Stop, 4.0f, 4.0f},    {EndOfPathInstruction::Loop, 5.0f, 1.0f},
        {EndOfPathInstruction::Loop, -1.0f, 3.0f},   {EndOfPathInstruction::Reverse, 5.0f, 3.0f},
        {EndOfPathInstruction::Reverse, 9.0f, 1.0f}, {EndOfPathInstruction::Stop, NAN, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(line.GetPointAtDistance(c.distance, c.rule).x, c.x, 1e-3f)
            << static_cast<int>(c.rule) << " " << c.distance;
}

TEST(BezierPathTest, ClosestDistanceFindsTheNearestPathPoint) {
    const BezierPath half = HalfCircle();
    for (float d : {0.0f, 0.8f, 1.5708f, 3.0f}) {
        EXPECT_NEAR(half.GetClosestDistanceAlongPath(half.GetPointAtDistance(d)), d, 1e-3f);
        // Off the path, straight out from the centre: the same arc point.
        EXPECT_NEAR(half.GetClosestDistanceAlongPath(half.GetPointAtDistance(d) * 1.5f), d, 1e-2f);
    }
    // Beyond an end the end is nearest.
    EXPECT_NEAR(Straight().GetClosestDistanceAlongPath(Vec3(7, 1, 0)), 4.0f, 1e-4f);
    EXPECT_NEAR(Straight().GetClosestDistanceAlongPath(Vec3(-3, 0, 2)), 0.0f, 1e-4f);
}

TEST(BezierPathTest, RotationLooksAlongTheTravelWithTheUpKept) {
    const BezierPath line = Straight();
    const Quat along = line.GetRotationAtDistance(2.0f);
    ExpectNear(along * Vec3(0, 0, 1), Vec3(1, 0, 0));
    ExpectNear(along * Vec3(0, 1, 0), Vec3(0, 1, 0));
    // Travelling towards the camera (-z) is the turn that shows a cube's face.
    const BezierPath towards({{0, 0, 2}, {0, 0, 1.5f}, {0, 0, 0.5f}, {0, 0, 0}});
    const Quat facing = towards.GetRotationAtDistance(towards.length());
    ExpectNear(facing * Vec3(0, 0, 1), EulerToQuat(Vec3(0, 180, 0)) * Vec3(0, 0, 1));
    ExpectNear(facing * Vec3(1, 0, 0), EulerToQuat(Vec3(0, 180, 0)) * Vec3(1, 0, 0));
    // Straight up, along the up vector itself, still gives a rotation.
    const BezierPath up({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}});
    ExpectNear(up.GetRotationAtDistance(1.0f) * Vec3(0, 0, 1), Vec3(0, 1, 0));
}

TEST(BezierPathTest, TooFewPointsMakeAnEmptyPath) {
    for (const std::vector<Vec3>& pts : {std::vector<Vec3>{}, {{1, 2, 3}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}) {
        const BezierPath p(pts);
        EXPECT_EQ(p.length(), 0.0f);
        ExpectNear(p.GetPointAtDistance(5.0f), pts.empty() ? Vec3(0) : pts[0]);
        EXPECT_EQ(p.GetClosestDistanceAlongPath(Vec3(1)), 0.0f);
    }
    // A trailing partial segment is dropped, not read past the end.
    const BezierPath partial({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 9}, {9, 9, 9}});
    EXPECT_EQ(partial.segmentCount(), 1);
    EXPECT_NEAR(partial.length(), 3.0f, 1e-4f);
}

class PathCreatorTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetQuiet(true); }
    Log log;
    MemoryStore store;
    Engine engine{log, store};
};

TEST_F(PathCreatorTest, QueriesAreInTheWorldOfTheCurveObject) {
    GameObject* parent = engine.CreateObject("PathMastObj");
    parent->localPosition = Vec3(0, 1, 0);
    GameObject* obj = engine.CreateObject("Path00", parent);
    obj->localPosition = Vec3(2, 0, 0);
    obj->SetLocalEulerAngles(Vec3(0, 0, 90));  // local x points up
    auto* curve = obj->AddComponent<PathCreator>();
    curve->SetPath(std::make_shared<const BezierPath>(Straight()));
    ExpectNear(curve->GetPointAtDistance(0), Vec3(2, 1, 0));
    ExpectNear(curve->GetPointAtDistance(3), Vec3(2, 4, 0));
    ExpectNear(curve->GetPointAtDistance(99), Vec3(2, 5, 0));
    ExpectNear(curve->GetRotationAtDistance(1) * Vec3(0, 0, 1), Vec3(0, 1, 0));
    EXPECT_NEAR(curve->GetClosestDistanceAlongPath(Vec3(3, 3.5f, 0)), 2.5f, 1e-3f);
}

TEST_F(PathCreatorTest, ListenersHearOfChangesUntilTheyLeave) {
    auto* curve = engine.CreateObject("Path")->AddComponent<PathCreator>();
    int a = 0, b = 0;
    const int ida = curve->AddPathUpdatedListener([&] { ++a; });
    curve->AddPathUpdatedListener([&] { ++b; });
    curve->SetPath(std::make_shared<const BezierPath>(Straight()));
    curve->NotifyPathModified();
    EXPECT_EQ(a, 2);
    curve->RemovePathUpdatedListener(ida);
    curve->NotifyPathModified();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    // A listener that leaves while being told is safe.
    int id = 0;
    id = curve->AddPathUpdatedListener([&] { curve->RemovePathUpdatedListener(id); });
    curve->NotifyPathModified();
    EXPECT_EQ(curve->listenerCount(), 1u);
}

TEST_F(PathCreatorTest, RegisteredCurvesLoadAndInstantiateByPath) {
    RegisterCurve(engine.resources, "Paths/Test", Straight());
    auto resource = engine.resources.Load<CurveResource>("Paths/Test");
    ASSERT_TRUE(resource);
    EXPECT_NEAR(resource->curve->length(), 4.0f, 1e-4f);
    GameObject* obj = engine.Instantiate("Paths/Test", Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), "Test");
    auto* curve = obj->GetComponent<PathCreator>();
    ASSERT_NE(curve, nullptr);
    ExpectNear(curve->GetPointAtDistance(4), Vec3(5, 0, 0));
    // Unknown curves give null and a line, as every resource does.
    EXPECT_FALSE(engine.resources.Load<CurveResource>("Paths/Nothing"));
    EXPECT_EQ(engine.Instantiate("Paths/Nothing", Vec3(0), Quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace twinpath
