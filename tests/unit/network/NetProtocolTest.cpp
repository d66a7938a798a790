// The messages as bytes: pinned encodings, round trips, and hostile bytes
// that must come back as nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Network/NetProtocol.h"

using Bytes = std::vector<unsigned char>;

namespace {

TEST(NetProtocol, EditBytesArePinned) {
    // Most values differ byte from byte, so a swapped field or a wrong byte order shows in the
    // pinned list.
    kw::EditMessage m;
    m.sequence = 0x01020304;
    m.kind = kw::EditKind::Put;
    m.x = 200;
    m.y = -1;
    m.z = 3;
    m.face = 5;
    m.item = 17;
    m.animal = 0x0102;
    // After the type byte 2, numbers go low byte first: the sequence as 4, 3, 2, 1 and y = -1 as
    // 0xff, 0xff. The message is 16 bytes long, which the cut and overlong edits below rely on.
    EXPECT_EQ(kw::encodeEdit(m), (Bytes{2, 4, 3, 2, 1, 1, 200, 0, 0xff, 0xff, 3, 0, 5, 17, 2, 1}));
    const Bytes b = kw::encodeEdit(m);
    const auto back = kw::decodeEdit(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sequence, 0x01020304u);
    EXPECT_EQ(back->kind, kw::EditKind::Put);
    EXPECT_EQ(back->y, -1);
    EXPECT_EQ(back->animal, 0x0102);
}

TEST(NetProtocol, HelloRoundTripAndLimits) {
    kw::HelloMessage h;
    h.name = "Ada_1";
    h.password = "secret";
    const Bytes b = kw::encodeHello(h);
    // The version takes two bytes, here 4 and 0, so raising PROTOCOL_VERSION means changing this
    // list. Name and password each follow a byte with their length.
    EXPECT_EQ(b, (Bytes{1, 4, 0, 5, 'A', 'd', 'a', '_', '1', 6, 's', 'e', 'c', 'r', 'e', 't'}));
    const auto back = kw::decodeHello(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->version, kw::PROTOCOL_VERSION);
    EXPECT_EQ(back->name, "Ada_1");
    EXPECT_EQ(back->password, "secret");
    // A password longer than 64 is no greeting.
    h.password = std::string(65, 'x');
    // The encoder writes the long password as it stands, since 65 still fits the length byte. The
    // limit is kept by the decoder, on the receiving side.
    const Bytes longPassword = kw::encodeHello(h);
    EXPECT_FALSE(kw::decodeHello(longPassword.data(), longPassword.size()));
}

TEST(NetProtocol, HostileBytesDecodeToNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The cases are byte lists close to a valid message but wrong in some place. The cell outside
    // the grid has x bytes 0, 1, which is 256, and the daylight bytes 0, 0, 0, 0x40 are the float
    // 2.0.
    const Case cases[] = {
        {"empty", {}},
        {"edit cut short", {2, 4, 3, 2, 1, 1, 200, 0, 0xff, 0xff, 3, 0, 5, 17, 2}},
        {"edit one byte long", {2, 4, 3, 2, 1, 1, 200, 0, 0xff, 0xff, 3, 0, 5, 17, 2, 1, 0}},
        {"edit of unknown kind", {2, 4, 3, 2, 1, 9, 200, 0, 0xff, 0xff, 3, 0, 5, 17, 2, 1}},
        {"edit on face 6", {2, 4, 3, 2, 1, 0, 200, 0, 0xff, 0xff, 3, 0, 6, 17, 2, 1}},
        {"hello whose name runs past the end", {1, 1, 0, 9, 'A', 'd', 'a'}},
        {"cells claiming more than they hold", {23, 0xff, 0xff, 1, 0, 1, 0, 1, 0, 3, 0}},
        {"cell outside the grid", {23, 1, 0, 0, 1, 1, 0, 1, 0, 3, 0}},
        {"cell with seven entities", {23, 1, 0, 1, 0, 1, 0, 1, 0, 3, 7, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0}},
        {"cell with an entity of unknown type", {23, 1, 0, 1, 0, 1, 0, 1, 0, 3, 1, 10, 0}},
        {"cell with two entities on one face", {23, 1, 0, 1, 0, 1, 0, 1, 0, 3, 2, 6, 5, 5, 5}},
        {"daylight not a number", {28, 0, 0, 0xc0, 0x7f}},
        {"daylight above 1", {28, 0, 0, 0x00, 0x40}},
        {"players count past the bytes", {25, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"joined with a bad name", {26, 3, 2, 'a', ' '}},
        {"refused for no known reason", {21, 0}},
        {"burst of tile 64", {29, 1, 0, 1, 0, 1, 0, 64, 0, 0}},
        {"move with an unknown flag", {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"move without its cart", {3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"cart ridden but not placed", {32, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cart with an unknown flag", {32, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cart cut short", {32, 3, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"herd moves cut short", {40, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 100, 0}},
        {"herd moves past their count", {40, 0, 0, 1}},
        {"herd moves with an unknown flag", {40, 1, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 100, 4, 0}},
    };
    for (const Case& c : cases) {
        // For the empty case data() may be null, so a decoder has to look at the length before it
        // reads a byte.
        const unsigned char* p = c.bytes.data();
        const size_t n = c.bytes.size();
        // Each case goes through all the decoders here, not just the one it was written for, so a
        // wrong type byte must be refused too. A list that is valid for any of them cannot stand
        // in this table.
        EXPECT_FALSE(kw::decodeEdit(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeHello(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeCells(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeDaylight(p, n)) << c.what;
        EXPECT_FALSE(kw::decodePlayers(p, n)) << c.what;
        EXPECT_FALSE(kw::decodePlayerJoined(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeRefused(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeBurst(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeMove(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeCart(p, n)) << c.what;
        EXPECT_FALSE(kw::decodeHerdMoves(p, n)) << c.what;
    }
}

TEST(NetProtocol, CellsCarryTheirEntitiesInOrder) {
    kw::CellState door;
    door.x = 10;
    door.y = 5;
    door.z = 255;
    door.value = 201;
    // The door comes before the glass although its type number is higher, 7 against 2, so an
    // encoder that sorted by type would fail here.
    door.entities = {kw::Entity(10, 5, 255, kw::ENTITY_DOOR_A_OPEN, 2), kw::Entity(10, 5, 255, kw::ENTITY_GLASS, 0)};
    kw::CellState air;
    air.x = 0;
    air.y = 63;
    air.z = 0;
    const Bytes b = kw::encodeCells({door, air});
    // A cell is three two-byte coordinates, its value and a count, then a type and a face for each
    // entity. The entities' own positions are not sent, as they are the cell's. The air cell shows
    // the defaults: value 0 and count 0.
    EXPECT_EQ(b, (Bytes{23, 2, 0, 10, 0, 5, 0, 255, 0, 201, 2, 7, 2, 2, 0, 0, 0, 63, 0, 0, 0, 0, 0}));
    const auto back = kw::decodeCells(b.data(), b.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].entities, door.entities);
    EXPECT_EQ((*back)[1].y, 63);
}

TEST(NetProtocol, PositionsAndHeadingsAreQuantised) {
    struct Case {
        float v;
        int16_t q;
    };
    // 1/32 of a cell; beyond the range the value sticks to its end.
    const Case positions[] = {{0.0f, 0},        {128.5f, 4112},   {255.99f, 8192},    {-0.8f, -26},
                              {1000.0f, 32000}, {2000.0f, 32767}, {-5000.0f, -32768}, {NAN, -32768}};
    // Values round to the nearest step: 255.99 * 32 is 8191.68 and gives 8192, and -0.8 * 32 is
    // -25.6 and gives -26. Not-a-number has no nearest step, so it is pinned to the lowest value.
    for (const Case& c : positions) EXPECT_EQ(kw::quantisePosition(c.v), c.q) << c.v;
    EXPECT_FLOAT_EQ(kw::positionOf(4112), 128.5f);
    EXPECT_EQ(kw::quantiseAngle(0.0f), 0);
    EXPECT_EQ(kw::quantiseAngle(3.14159265f), 32768);
    // A full turn is 65536 steps, so a negative angle wraps: minus a quarter turn is 65536 - 16384
    // = 49152.
    EXPECT_EQ(kw::quantiseAngle(-1.57079633f), 49152);
    // The way back gives the signed angle, not three quarters of a turn. The tolerance is about
    // one step, 2 pi / 65536.
    EXPECT_NEAR(kw::angleOf(49152), -1.5707963f, 1e-4f);
}

TEST(NetProtocol, ARidersMoveCarriesTheCart) {
    kw::MoveMessage m;
    m.sequence = 0x0102;
    m.pose.x = 4112;
    m.pose.y = -2;
    m.pose.z = 256;
    m.pose.yaw = 0x8000;
    m.riding = true;
    m.cart = {4096, 70, 4097, 0x4000};
    const Bytes b = kw::encodeMove(m);
    // Byte 14 is the flag for riding, and the last 8 bytes are the cart's x, y, z and angle. The
    // cart's x of 4096 is 0x1000 and goes out as 0, 0x10.
    EXPECT_EQ(b, (Bytes{3, 2, 1, 0, 0x10, 0x10, 0xfe, 0xff, 0, 1, 0, 0x80, 0, 0, 1, 0, 0x10, 70, 0, 1, 0x10, 0, 0x40}));
    const auto back = kw::decodeMove(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->riding);
    EXPECT_EQ(back->cart.z, 4097);
    EXPECT_EQ(back->cart.angle, 0x4000);
    EXPECT_EQ(back->pose.y, -2);
    // On foot, the cart's bytes are there and zero.
    m.riding = false;
    m.cart = {};
    const Bytes walking = kw::encodeMove(m);
    // The length is the same with and without a cart, so a move has one valid size; the table
    // above refuses one that stops after the flag.
    ASSERT_EQ(walking.size(), b.size());
    EXPECT_EQ(walking[14], 0);
    EXPECT_FALSE(kw::decodeMove(walking.data(), walking.size())->riding);
}

TEST(NetProtocol, TheCartSaysWhereItIsAndWhoRidesIt) {
    kw::CartMessage c;
    c.placed = true;
    c.ridden = true;
    c.rider = 255;
    c.pose = {-32, 70, 8191, 0xc000};
    const Bytes b = kw::encodeCart(c);
    // The second byte holds the flags, 1 for placed and 2 for ridden, here 3. Ridden without
    // placed, a lone 2, is refused in the table above.
    EXPECT_EQ(b, (Bytes{32, 3, 255, 0xe0, 0xff, 70, 0, 0xff, 0x1f, 0, 0xc0}));
    const auto back = kw::decodeCart(b.data(), b.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->placed);
    EXPECT_TRUE(back->ridden);
    EXPECT_EQ(back->rider, 255);
    EXPECT_EQ(back->pose.x, -32);
    EXPECT_EQ(back->pose.angle, 0xc000);
    // No cart at all is still a full message of 11 bytes, and a valid one: the flags say it, not
    // the length.
    const Bytes gone{32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto none = kw::decodeCart(gone.data(), gone.size());
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->placed);
    EXPECT_FALSE(none->ridden);
}

TEST(NetProtocol, CartHeadingsWrapIntoOneTurn) {
    struct Case {
        float degrees;
        uint16_t q;
    };
    // 65536 steps make 360 degrees, so 90 is 16384. Turns are taken off or added first: 450
    // becomes 90 and -90 becomes 270. Values that are not finite have no heading and give 0.
    const Case cases[] = {{0.0f, 0},       {90.0f, 16384}, {270.0f, 49152}, {-90.0f, 49152},
                          {450.0f, 16384}, {720.0f, 0},    {NAN, 0},        {INFINITY, 0}};
    for (const Case& c : cases) EXPECT_EQ(kw::quantiseDegrees(c.degrees), c.q) << c.degrees;
    // Degrees come back from 0 upwards, unlike angleOf, which gives a negative angle for the same
    // 49152.
    EXPECT_FLOAT_EQ(kw::degreesOf(49152), 270.0f);
    EXPECT_FLOAT_EQ(kw::degreesOf(0), 0.0f);
}

TEST(NetProtocol, HerdMovesBytesArePinned) {
    kw::AnimalMove m;
    m.x = 1;
    m.y = 2;
    m.z = -1;
    m.heading = 0x0102;
    m.targetHeading = 0x0304;
    m.health = 75;
    m.flags = kw::ANIMAL_FALLING | kw::ANIMAL_DYING;
    m.deathAngle = 45;
    const Bytes b = kw::encodeHerdMoves({m});
    // The count takes two bytes and each animal 13. Falling and dying are the bits 1 and 2, which
    // makes the flags byte 3; a bit of 4 is refused above.
    EXPECT_EQ(b, (Bytes{40, 1, 0, 1, 0, 2, 0, 0xff, 0xff, 2, 1, 4, 3, 75, 3, 45}));
    const auto back = kw::decodeHerdMoves(b.data(), b.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].z, -1);
    EXPECT_EQ((*back)[0].targetHeading, 0x0304);
    EXPECT_EQ((*back)[0].deathAngle, 45);
    const Bytes none = kw::encodeHerdMoves({});
    EXPECT_EQ(none, (Bytes{40, 0, 0}));
    // Checks that a result is there, not that it holds anything: a herd with no moves is an empty
    // list, which differs from a malformed message.
    EXPECT_TRUE(kw::decodeHerdMoves(none.data(), none.size()));
}

TEST(NetProtocol, AnAnimalMovedAsTheWireCarriesIt) {
    kw::Animal a;
    a.pos = kw::Vec3(100.3f, 20.5f, 7.97f);
    a.heading = 90.0f;
    a.targetHeading = 270.0f;
    a.health = 50;
    a.dying = 1;
    a.deathAngle = 30.4f;
    std::strcpy(a.name, "Mo");
    kw::Animal shown;
    shown.kind = 1;
    std::strcpy(shown.name, "Lu");
    ASSERT_TRUE(kw::applyAnimalMove(kw::animalMoveOf(a), shown));
    // Rounding to 1/32 of a cell can be off by half a step at most. Here 100.3 becomes 3210 steps,
    // which is 100.3125.
    EXPECT_NEAR(shown.pos.x, 100.3f, 1.0f / 64);
    EXPECT_NEAR(shown.pos.z, 7.97f, 1.0f / 64);
    EXPECT_FLOAT_EQ(shown.heading, 90.0f);
    EXPECT_FLOAT_EQ(shown.targetHeading, 270.0f);
    EXPECT_EQ(shown.health, 50);
    EXPECT_EQ(shown.dying, 1);
    EXPECT_EQ(shown.falling, 0);
    // The death angle travels in whole degrees, so 30.4 arrives as 30.
    EXPECT_FLOAT_EQ(shown.deathAngle, 30.0f);
    EXPECT_STREQ(shown.name, "Lu") << "the name and kind stay those of the whole herd";
    EXPECT_EQ(shown.kind, 1);

    // A move out of the world, or a health past full, is not taken as it came.
    kw::AnimalMove outside = kw::animalMoveOf(a);
    // -40 fits the wire, as -1280 steps, so decoding cannot catch it; the check for the world's
    // bounds is made when the move is applied.
    outside.x = kw::quantisePosition(-40.0f);
    const kw::Animal before = shown;
    EXPECT_FALSE(kw::applyAnimalMove(outside, shown));
    EXPECT_EQ(shown.pos.x, before.pos.x);
    kw::AnimalMove strong = kw::animalMoveOf(a);
    // 200 fits the health byte. Unlike a bad position it does not void the move: the health is cut
    // to full and the rest is applied.
    strong.health = 200;
    ASSERT_TRUE(kw::applyAnimalMove(strong, shown));
    EXPECT_EQ(shown.health, kw::ANIMAL_FULL_HEALTH);
}

TEST(NetProtocol, PasswordsCompareWhole) {
    EXPECT_TRUE(kw::samePassword("", ""));
    EXPECT_TRUE(kw::samePassword("open sesame", "open sesame"));
    EXPECT_FALSE(kw::samePassword("open sesame", "open sesamE"));
    EXPECT_FALSE(kw::samePassword("open", "open sesame"));
    // The first password has a zero byte in the middle. A comparison that stopped there, as C
    // strings do, would see "a" on both sides.
    EXPECT_FALSE(kw::samePassword(std::string("a\0b", 3), "a"));
}

}  // namespace

TEST(NetProtocol, ClosingCarriesAKicksWordsAndTheGameShowsThem) {
    // Words follow the reason as a length byte and the text. With none, even the length is left
    // out, so a message without words has one form and a length of 0 is malformed.
    EXPECT_EQ(kw::encodeClosing(kw::RefuseReason::Kicked, "grief"), (Bytes{30, 7, 5, 'g', 'r', 'i', 'e', 'f'}));
    EXPECT_EQ(kw::encodeClosing(kw::RefuseReason::Banned), (Bytes{30, 8}));
    struct Case {
        const char* what;
        Bytes bytes;
        const char* shown;  // nullptr: malformed
    };
    const Case cases[] = {
        {"kicked with words", {30, 7, 5, 'g', 'r', 'i', 'e', 'f'}, "Kicked: grief"},
        {"kicked without", {30, 7}, "Kicked"},
        {"banned", {30, 8}, "Banned"},
        {"not on the allow list", {30, 9}, "Not on the allow list"},
        {"server closed", {30, 6}, "Server closed"},
        {"reason 10", {30, 10}, nullptr},
        {"words of length 0", {30, 7, 0}, nullptr},
        {"words cut short", {30, 7, 5, 'g', 'r'}, nullptr},
        {"words with a line break", {30, 7, 2, 'a', '\n'}, nullptr},
        {"bytes after the words", {30, 7, 1, 'a', 'b'}, nullptr},
    };
    for (const Case& c : cases) {
        // Starts with text in it to show that the decoder clears it: "kicked without" must read
        // "Kicked" and not "Kicked: stale".
        std::string why = "stale";
        const auto r = kw::decodeClosing(c.bytes.data(), c.bytes.size(), &why);
        // Stops at the first mismatch, so that r is not used below for a case that went wrong.
        ASSERT_EQ(r.has_value(), c.shown != nullptr) << c.what;
        if (r) {
            EXPECT_EQ(kw::endText(*r, why), c.shown) << c.what;
        }
    }
    // A greeting is refused for the lists' reasons too.
    const Bytes banned{21, 8}, notAllowed{21, 9};
    // The reason numbers are the same in both messages: 8 is banned and 9 is not on the allow
    // list, after type 21 as after type 30.
    EXPECT_EQ(kw::decodeRefused(banned.data(), banned.size()), kw::RefuseReason::Banned);
    EXPECT_STREQ(kw::refuseText(*kw::decodeRefused(notAllowed.data(), notAllowed.size())), "Not on the allow list");
}
