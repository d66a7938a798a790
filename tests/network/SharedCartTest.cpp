// The one cart of a shared world: every player sees where it stands and
// who rides it, the rider drives it for everyone, and when two players
// reach for it the server gives it to one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Network/NetProtocol.h"
#include "World/Entity.h"
#include "World/Items.h"
#include "World/Movement.h"
#include "World/MovementWorld.h"
#include "World/RailManager.h"
#include "network/NetTestSupport.h"
#include "support/TestSupport.h"

using kwtest::act;
using kwtest::Loopback;
using kwtest::playing;

namespace {

// A straight track along x at z = TRACK_Z, the cart put on it at CART_X.
constexpr int32_t TRACK_Z = 130;
constexpr int32_t TRACK_FROM = 122, TRACK_TO = 133;
constexpr int32_t CART_X = 126;
// Holding forward for one frame of 16 ms, as the game asks of Movement.
constexpr float KEY_AMOUNT = 16.0f * 15.0f;

// A player as the game plays one: a body moved by the game's Movement
// through the player's own copy of the world, its pose sent each frame.
struct Player {
    kw::NetClient* client = nullptr;
    kw::PlayerBody body;
    std::unique_ptr<kw::Movement> movement;

    void stand(kw::NetClient& c, const kw::Vec3& eye) {
        client = &c;
        body = kw::PlayerBody();
        body.position = eye;
        movement = std::make_unique<kw::Movement>(&body, &c.world()->getMovementWorld());
    }
    // drive: +1 holds forward (the cart speeds up while riding), 0 nothing.
    void frame(int32_t drive = 0) {
        if (drive != 0) movement->walk(drive, KEY_AMOUNT, false, kw::Vec3(1.0f, 0.0f, 0.0f));
        movement->update(16, false);
        // As the scene does: put back by the server, off the cart.
        if (const std::optional<kw::Vec3> back = client->takePlacement()) {
            body.riding = false;
            body.position = *back;
        }
        client->sendPose(body.position, 0.0f, 0.0f, body.riding);
    }
    void leave() {
        movement->jump(false);
        client->sendPose(body.position, 0.0f, 0.0f, body.riding);
    }
};

bool sameCart(const kw::RailManager& a, const kw::RailManager& b) {
    if (a.isCartPlaced() != b.isCartPlaced()) return false;
    if (!a.isCartPlaced()) return true;
    // Positions travel in 1/32 of a cell.
    return (a.getCartPos() - b.getCartPos()).length() <= 0.05f;
}

class SharedCart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(net.listening);
        a = &net.join("Ada");
        b = &net.join("Bob");
        ASSERT_TRUE(net.pumpUntil([&] { return playing(*a) && playing(*b); }, 10000)) << a->endReason();
        kw::WorldSimulation& world = net.server->world();
        ground = world.getTerrain().groundBelow(CART_X, kw::TERRAIN_SIZE_Y, TRACK_Z);
        // Where the server puts a new player: the middle, three above the ground.
        spawn = kw::Vec3(128.5f, static_cast<float>(world.getTerrain().groundBelow(128, kw::TERRAIN_SIZE_Y, 128) + 3),
                         128.5f);
        kw::PlayerBody hand;
        hand.position = spawn;
        for (int32_t x = TRACK_FROM; x <= TRACK_TO; ++x) act(*a, hand, put(x, kw::ITEM_RAIL));
        act(*a, hand, put(CART_X, kw::ITEM_CART));
        ASSERT_TRUE(net.pumpUntil([&] { return b->world()->getRails().isCartPlaced(); }, 5000));
        ASSERT_TRUE(world.getRails().isCartPlaced());
        // Players step from where they joined to the cart in their first move:
        // a while after joining, that is a move the server lets them make.
        net.pumpFor(250);
        // A foot above the cart, where a player boards it.
        seat = kw::Vec3(CART_X + 0.5f, static_cast<float>(ground) + 2.5f, TRACK_Z + 0.5f);
    }

    kw::EditMessage put(int32_t x, int32_t item) const {
        kw::EditMessage m;
        m.kind = kw::EditKind::Put;
        m.x = static_cast<int16_t>(x);
        m.y = static_cast<int16_t>(ground);
        m.z = static_cast<int16_t>(TRACK_Z);
        m.face = static_cast<uint8_t>(kw::FACE_TOP);
        m.item = static_cast<uint8_t>(item);
        return m;
    }

    // Frames of 16 ms for both players and the server, `ms` long.
    void play(Player& p, Player& q, uint32_t ms, int32_t pDrive = 0) {
        const uint32_t start = kwtest::nowMs();
        uint32_t lastFrame = start - 16;
        while (kwtest::nowMs() - start < ms) {
            if (kwtest::nowMs() - lastFrame >= 16) {
                lastFrame = kwtest::nowMs();
                p.frame(pDrive);
                q.frame();
            }
            net.pumpOnce();
        }
    }

    // Ada steps onto the cart while Bob stands where he joined, and they play
    // a few frames.
    void adaBoards() {
        ada.stand(*a, seat);
        bob.stand(*b, spawn);
        play(ada, bob, 200);
    }

    kwtest::ScratchDir dir;
    Loopback net;
    kw::NetClient* a = nullptr;
    kw::NetClient* b = nullptr;
    int32_t ground = 0;
    kw::Vec3 spawn, seat;
    Player ada, bob;
};

TEST_F(SharedCart, TheRiderDrivesItForEveryoneAndBobCannotBoardIt) {
    adaBoards();
    ASSERT_TRUE(ada.body.riding);
    ASSERT_TRUE(net.server->cartRider().has_value());
    EXPECT_EQ(*net.server->cartRider(), a->playerId());
    ASSERT_TRUE(net.pumpUntil([&] { return b->world()->getRails().isRiddenElsewhere(); }, 2000));
    EXPECT_FALSE(a->world()->getRails().isRiddenElsewhere());

    // Ada drives east for half a second; everyone ends with her cart.
    const float startX = a->world()->getRails().getCartPos().x;
    play(ada, bob, 500, 1);
    play(ada, bob, 300);
    const kw::RailManager& mine = a->world()->getRails();
    EXPECT_GT(mine.getCartPos().x, startX + 1.0f);
    ASSERT_TRUE(net.pumpUntil([&] { return sameCart(mine, b->world()->getRails()); }, 2000))
        << mine.getCartPos().x << " against " << b->world()->getRails().getCartPos().x;
    EXPECT_TRUE(sameCart(mine, net.server->world().getRails()));
    // Her eye rides on it, for the server too.
    EXPECT_NEAR(ada.body.position.x, mine.getCartPos().x + 0.5f, 0.01f);

    // Bob steps where the cart is: it is Ada's, he stays on his feet.
    bob.stand(*b, mine.getCartPos() + kw::Vec3(0.5f, 1.3f, 0.5f));
    play(ada, bob, 200);
    EXPECT_FALSE(bob.body.riding);

    // Ada gets off: the cart is free, and Bob boards it.
    ada.leave();
    ASSERT_TRUE(
        net.pumpUntil([&] { return !net.server->cartRider() && !b->world()->getRails().isRiddenElsewhere(); }, 2000));
    bob.stand(*b, b->world()->getRails().getCartPos() + kw::Vec3(0.5f, 1.3f, 0.5f));
    play(bob, ada, 200);
    EXPECT_TRUE(bob.body.riding);
    ASSERT_TRUE(net.server->cartRider().has_value());
    EXPECT_EQ(*net.server->cartRider(), b->playerId());
}

TEST_F(SharedCart, TwoReachingForItAtOnceGetItOnceAndTheOtherIsPutOff) {
    ada.stand(*a, seat);
    bob.stand(*b, seat);
    // Both board in their own worlds in the same frame, before either hears of the other.
    ada.frame();
    bob.frame();
    ASSERT_TRUE(ada.body.riding);
    ASSERT_TRUE(bob.body.riding);
    play(ada, bob, 400);
    ASSERT_TRUE(net.server->cartRider().has_value());
    const bool adaWon = *net.server->cartRider() == a->playerId();
    Player& winner = adaWon ? ada : bob;
    Player& loser = adaWon ? bob : ada;
    EXPECT_TRUE(winner.body.riding);
    EXPECT_FALSE(loser.body.riding);
    EXPECT_TRUE(loser.client->world()->getRails().isRiddenElsewhere());
    EXPECT_FALSE(winner.client->world()->getRails().isRiddenElsewhere());
    // The winner drives, and the loser's world follows.
    play(winner, loser, 400, 1);
    play(winner, loser, 200);
    EXPECT_TRUE(net.pumpUntil(
        [&] { return sameCart(winner.client->world()->getRails(), loser.client->world()->getRails()); }, 2000));
}

TEST_F(SharedCart, ARiderWhoVanishesFreesItAndANewcomerSeesWhoRides) {
    adaBoards();
    ASSERT_TRUE(ada.body.riding);
    kw::NetClient& cyd = net.join("Cyd");
    ASSERT_TRUE(net.pumpUntil([&] { return playing(cyd) && cyd.world()->getRails().isRiddenElsewhere(); }, 5000));
    EXPECT_TRUE(sameCart(cyd.world()->getRails(), net.server->world().getRails()));

    a->vanish();
    // The server notices the silence within its timeout (5 s at most once a
    // message goes unanswered, more on a slow machine's round trips), and
    // the cart is free again.
    ASSERT_TRUE(
        net.pumpUntil([&] { return !net.server->cartRider() && !cyd.world()->getRails().isRiddenElsewhere(); }, 20000));
    EXPECT_FALSE(b->world()->getRails().isRiddenElsewhere());
}

TEST_F(SharedCart, NobodyMovesTheCartFromUnderItsRider) {
    adaBoards();
    ASSERT_TRUE(ada.body.riding);
    ASSERT_TRUE(net.pumpUntil([&] { return b->world()->getRails().isRiddenElsewhere(); }, 2000));
    const kw::Vec3 before = net.server->world().getRails().getCartPos();

    // Bob's own world refuses at once, as the server would.
    kw::PlayerBody hand;
    hand.position = spawn;
    act(*b, hand, put(TRACK_TO - 1, kw::ITEM_CART));
    EXPECT_TRUE(sameCart(b->world()->getRails(), net.server->world().getRails()));
    // A put sent past that check is refused by the server, and Bob hears the cart's place again.
    b->sendEdit(put(TRACK_TO - 1, kw::ITEM_CART));
    b->world()->getRails().setCartPose(kw::Vec3(TRACK_TO - 1, static_cast<float>(ground) + 1.2f, TRACK_Z), 0.0f);
    play(ada, bob, 300);
    EXPECT_LT((net.server->world().getRails().getCartPos() - before).length(), 0.05f);
    EXPECT_TRUE(net.pumpUntil([&] { return sameCart(b->world()->getRails(), net.server->world().getRails()); }, 2000));

    // Bob claims to ride it two cells on, still on the track: it stays Ada's, where she left it.
    b->world()->getRails().setCartPose(before + kw::Vec3(2.0f, 0.0f, 0.0f), 0.0f);
    b->sendPose(before + kw::Vec3(2.5f, 1.5f, 0.5f), 0, 0, true);
    net.pumpFor(200);
    ASSERT_TRUE(net.server->cartRider().has_value());
    EXPECT_EQ(*net.server->cartRider(), a->playerId());
    EXPECT_LT((net.server->world().getRails().getCartPos() - before).length(), 0.05f);
    EXPECT_TRUE(net.pumpUntil([&] { return sameCart(b->world()->getRails(), net.server->world().getRails()); }, 2000));
}

TEST_F(SharedCart, ACartClaimedOffTheRailsEndsTheRide) {
    adaBoards();
    ASSERT_TRUE(ada.body.riding);
    const kw::Vec3 before = net.server->world().getRails().getCartPos();
    // Ada's copy says the cart stands six cells off the track.
    a->world()->getRails().setCartPose(before + kw::Vec3(0.0f, 0.0f, 6.0f), 0.0f);
    a->sendPose(ada.body.position, 0, 0, true);
    ASSERT_TRUE(net.pumpUntil([&] { return !net.server->cartRider(); }, 2000));
    EXPECT_LT((net.server->world().getRails().getCartPos() - before).length(), 0.05f);
    // She is put back on her feet, and her world hears where the cart is.
    net.pumpFor(100);
    ada.frame();
    EXPECT_FALSE(ada.body.riding);
    EXPECT_TRUE(net.pumpUntil([&] { return sameCart(a->world()->getRails(), net.server->world().getRails()); }, 2000));
}

TEST_F(SharedCart, TheHostRidesInItsOwnWorldAndYieldsToAPlayerWhoGotThereFirst) {
    kw::WorldSimulation& world = net.server->world();
    net.server->setHost("Hal", nullptr);
    // The host plays the server's own world, as the game hosting it does.
    kw::PlayerBody hal;
    hal.position = seat;
    kw::Movement halMoves(&hal, &world.getMovementWorld());
    const auto halFrame = [&] {
        halMoves.update(16, false);
        net.server->placeHost(hal.position, 0, 0, hal.riding);
        net.pumpOnce();
    };
    halFrame();
    ASSERT_TRUE(hal.riding);
    ASSERT_TRUE(net.server->cartRider().has_value());
    EXPECT_EQ(*net.server->cartRider(), kw::HOST_PLAYER_ID);
    EXPECT_FALSE(world.getRails().isRiddenElsewhere());
    ASSERT_TRUE(net.pumpUntil([&] { return b->world()->getRails().isRiddenElsewhere(); }, 2000));

    // Hal gets off and walks away; Ada boards, and Hal may not board after her.
    halMoves.jump(false);
    hal.position = spawn;
    halFrame();
    EXPECT_FALSE(net.server->cartRider().has_value());
    adaBoards();
    ASSERT_TRUE(ada.body.riding);
    EXPECT_TRUE(world.getRails().isRiddenElsewhere());
    hal.position = world.getRails().getCartPos() + kw::Vec3(0.5f, 1.3f, 0.5f);
    halFrame();
    EXPECT_FALSE(hal.riding);
    EXPECT_EQ(*net.server->cartRider(), a->playerId());
}

}  // namespace
