/*
 * Checks that several markers in one tunnel patch report a single entry and a single exit. The
 * tests call the trigger callbacks themselves with the fixture's bus collider, so the order of
 * touches is exact. The patch has to be attached first, because that is what makes its markers
 * accept touches.
 */
#include <gtest/gtest.h>

#include "game/road/TunnelMarker.h"
#include "tests/game/road/RoadTestSupport.h"

namespace road_test {
namespace {

class TunnelMarkerTest : public RoadTest {
protected:
    TunnelMarker* AddMarker(Patch* patch, float z) {
        GameObject* g = GameObject::Create("TunnelMarker", patch->transform());
        g->transform()->SetLocalPosition({0, 0, z});
        g->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* marker = g->AddComponent<TunnelMarker>();
        marker->patch = patch;
        return marker;
    }
};

TEST_F(TunnelMarkerTest, OverlappingMarkersMakeOneTunnel) {
    MakeBus();
    Patch* patch = Straight("Tunnel");
    TunnelMarker* a = AddMarker(patch, -5);
    TunnelMarker* b = AddMarker(patch, 5);
    Step();
    int enters = 0, exits = 0;
    TunnelMarker::onTunnelEnter.Add(this, "e", [&](TunnelMarker* m) {
        ++enters;
        // The entry is reported by the first marker touched, the exit by the last one left.
        EXPECT_EQ(m, a);
    });
    TunnelMarker::onTunnelExit.Add(this, "x", [&](TunnelMarker* m) {
        ++exits;
        EXPECT_EQ(m, b);
    });
    EXPECT_FALSE(a->allowTouch);
    patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    EXPECT_TRUE(a->allowTouch);

    a->OnTriggerEnter(busCollider);
    b->OnTriggerEnter(busCollider);
    EXPECT_TRUE(TunnelMarker::IsBusInTunnel());
    // The bus still touches b, so it remains in the tunnel; only leaving b as well brings the
    // exit.
    a->OnTriggerExit(busCollider);
    EXPECT_EQ(exits, 0);
    b->OnTriggerExit(busCollider);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(TunnelMarker::IsBusInTunnel());

    // Once per attachment: driving through again reports no entry.
    a->OnTriggerEnter(busCollider);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(TunnelMarker::IsBusInTunnel());

    // Taking the patch off the road and attaching it again re-arms the markers, so the next touch
    // counts as a second entry.
    patch->DeActivate();
    patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    a->OnTriggerEnter(busCollider);
    EXPECT_EQ(enters, 2);
}

TEST_F(TunnelMarkerTest, OtherBodiesAreIgnored) {
    MakeBus();
    Patch* patch = Straight("Tunnel");
    TunnelMarker* a = AddMarker(patch, 0);
    Step();
    patch->AttachAndActivate({0, 0, 0}, {0, 0, 1}, 0);
    GameObject* other = GameObject::Create("Other");
    a->OnTriggerEnter(other->AddComponent<engine::BoxCollider>());
    // Still true, so a foreign body doesn't use up the one entry per attachment.
    EXPECT_TRUE(a->allowTouch);
    EXPECT_FALSE(TunnelMarker::IsBusInTunnel());
}

}  // namespace
}  // namespace road_test
