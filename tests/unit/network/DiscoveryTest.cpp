/*
 * Pins the byte layout of discovery queries and answers, what the decoders refuse, and how many
 * answers the limiter lets out. Encoded bytes are compared with written-out ones as well as
 * decoded again, so a mistake shared by encoder and decoder still shows. The limiter takes its
 * time as an argument, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Network/Discovery.h"

using namespace kw;

TEST(Discovery, AQueryIsSixteenBytesAndOnlyItsExactFormIsRead) {
    const auto q = encodeDiscoveryQuery(0x01020304u);
    // Four bytes of magic, the number with its lowest byte first, then eight bytes that must be
    // zero.
    const std::vector<uint8_t> expected = {'K', 'W', 'Q', '1', 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(q.begin(), q.end()), expected);
    EXPECT_EQ(decodeDiscoveryQuery(q.data(), q.size()), 0x01020304u);

    const struct {
        size_t at;  // the byte changed, or the length when cut
        bool cut;
    } bad[] = {{0, false}, {3, false}, {8, false}, {15, false}, {15, true}, {0, true}};
    for (const auto& b : bad) {
        std::vector<uint8_t> bytes(q.begin(), q.end());
        if (b.cut) {
            bytes.resize(b.at);
        } else {
            // Flipping one bit turns a zero filler byte into 0x40, which must be refused like
            // wrong magic. Bytes 4 to 7 are not among the cases, since they carry the number
            // itself.
            bytes[b.at] ^= 0x40;
        }
        EXPECT_FALSE(decodeDiscoveryQuery(bytes.data(), bytes.size())) << b.at << " " << b.cut;
    }
    std::vector<uint8_t> longer(q.begin(), q.end());
    longer.push_back(0);
    EXPECT_FALSE(decodeDiscoveryQuery(longer.data(), longer.size()));
}

TEST(Discovery, AnAnswerCarriesTheServerAndNeverOutgrowsThreeQueries) {
    DiscoveryAnswer a;
    a.nonce = 7;
    a.version = 0x0203;
    a.players = 3;
    a.maxPlayers = 16;
    a.needsPassword = true;
    a.name = "Ada's world";
    const std::vector<uint8_t> bytes = encodeDiscoveryAnswer(a);
    // After the magic come the nonce and version, lowest byte first (0x0203 is 3, 2), then
    // players, maximum, the password flag and the name's length, 11.
    const std::vector<uint8_t> head = {'K', 'W', 'A', '1', 7, 0, 0, 0, 3, 2, 3, 16, 1, 11};
    ASSERT_EQ(bytes.size(), 14u + 11u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14), head);
    const auto back = decodeDiscoveryAnswer(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nonce, 7u);
    EXPECT_EQ(back->version, 0x0203);
    EXPECT_EQ(back->players, 3);
    EXPECT_EQ(back->maxPlayers, 16);
    EXPECT_TRUE(back->needsPassword);
    EXPECT_EQ(back->name, "Ada's world");

    // The name is cut to 32 bytes, so the answer is 14 + 32 = 46, within three queries of 16. The
    // newline and the escape each become a question mark.
    a.name = std::string("evil\n\x1b[2J") + std::string(100, 'x');
    const std::vector<uint8_t> capped = encodeDiscoveryAnswer(a);
    EXPECT_EQ(capped.size(), 46u);
    EXPECT_LE(capped.size(), 3 * DISCOVERY_QUERY_BYTES);
    EXPECT_EQ(decodeDiscoveryAnswer(capped.data(), capped.size())->name.substr(0, 10), "evil??[2Jx");
}

TEST(Discovery, MalformedAnswersAreRefused) {
    DiscoveryAnswer a;
    a.name = "srv";
    const std::vector<uint8_t> good = encodeDiscoveryAnswer(a);
    const auto refused = [](std::vector<uint8_t> b) { return !decodeDiscoveryAnswer(b.data(), b.size()); };
    // Each case starts from the good bytes again, so just one thing is wrong at a time.
    auto v = good;
    v[0] = 'X';
    EXPECT_TRUE(refused(v));  // magic
    v = good;
    v[12] = 2;
    EXPECT_TRUE(refused(v));  // an unknown flag
    v = good;
    v[13] = 4;
    EXPECT_TRUE(refused(v));  // the name's length says more than there is
    v = good;
    v.push_back('x');
    EXPECT_TRUE(refused(v));  // more than the name's length
    v = good;
    v[14] = '\n';
    EXPECT_TRUE(refused(v));  // an unprintable name
    v = good;
    v.resize(13);
    EXPECT_TRUE(refused(v));  // shorter than the head
    // The size matches the stated length and the flag byte is cleared, because an 'a' there would
    // be refused as an unknown flag before the length was put to the test.
    std::vector<uint8_t> huge(14 + 40, 'a');
    std::memcpy(huge.data(), "KWA1", 4);
    huge[12] = 0;
    huge[13] = 40;
    EXPECT_TRUE(refused(huge));  // a name over 32 characters
}

TEST(Discovery, EachSenderIsAnsweredAFewTimesASecondAndEveryoneTogetherBoundedly) {
    DiscoveryLimiter limiter;
    int answered = 0;
    for (int i = 0; i < 10; ++i) answered += limiter.allow(0x7F000001u, 5000, 1000 + uint32_t(i));
    EXPECT_EQ(answered, DiscoveryLimiter::ANSWERS_PER_SECOND);
    // Only the port differs, so a sender is an address and port together.
    EXPECT_TRUE(limiter.allow(0x7F000001u, 5001, 1010));  // another sender
    EXPECT_TRUE(limiter.allow(0x7F000001u, 5000, 2000));  // a second later

    // Forged senders by the thousand within one second: never more than the cap.
    DiscoveryLimiter flooded;
    answered = 0;
    // Twenty requests share each millisecond, so all 10000 fall between 5000 and 5499. Each sender
    // asks once, which leaves the shared cap as the only limit that can bind.
    for (uint32_t i = 0; i < 10000; ++i) answered += flooded.allow(0x7F010000u + i, 1, 5000 + i / 20);
    EXPECT_EQ(answered, DiscoveryLimiter::ALL_ANSWERS_PER_SECOND);
    EXPECT_TRUE(flooded.allow(0x7F000001u, 9, 7000));
}
