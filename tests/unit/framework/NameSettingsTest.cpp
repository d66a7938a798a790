/*
 * Checks how a stored player name is read and when a drawn one takes its place. The parser accepts
 * or refuses raw bytes, drawing turns a number into a name, and loadOrDrawPlayerName joins both
 * around the file. The tests that touch the file use a scratch directory fixture and look at its
 * bytes as well as at the returned name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/NameSettings.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

// Passes pointer and length, so a zero byte inside the text reaches the parser instead of ending
// the string.
std::optional<std::string> parse(const std::string& text) {
    return parseNameSettings(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::string fileText() {
    const std::vector<unsigned char> bytes = readWholeFile(NAME_SETTINGS_FILE, 100);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Nothing is repaired: apart from one line feed at the end, a single unfit byte or a seventeenth
// character refuses the whole text instead of shortening it.
TEST(NameSettings, OnlyAValidNameWithAtMostOneLineFeedIsKept) {
    const struct {
        std::string text;
        const char* name;  // null: ignored
    } cases[] = {
        {"Player0042\n", "Player0042"},
        {"Ada", "Ada"},
        {"ABCDEFGHIJKLMNOP\n", "ABCDEFGHIJKLMNOP"},  // sixteen, the longest
        {"a-b_c9", "a-b_c9"},
        {"ABCDEFGHIJKLMNOPQ", nullptr},  // seventeen
        {"ABCDEFGHIJKLMNOPQ\n", nullptr},
        {"", nullptr},
        {"\n", nullptr},
        {"Ada\n\n", nullptr},
        {"Ada\r\n", nullptr},
        {"Ada Lovelace\n", nullptr},
        {std::string("Ada\0", 4), nullptr},
        {"\nAda", nullptr},
        {"Ad\xC3\xA4", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> name = parse(c.text);
        EXPECT_EQ(name.has_value(), c.name != nullptr) << c.text;
        if (name && c.name) {
            EXPECT_EQ(*name, c.name);
        }
    }
    // A null pointer gives no name even when the length claims four bytes.
    EXPECT_FALSE(parseNameSettings(nullptr, 4));
}

// The number is taken modulo 10000 and padded to four digits, so 10000 wraps to 0000 and
// 4294967295 leaves 7295.
TEST(NameSettings, TheDrawnNameIsPlayerAndFourDigits) {
    EXPECT_EQ(drawnPlayerName(0), "Player0000");
    EXPECT_EQ(drawnPlayerName(7), "Player0007");
    EXPECT_EQ(drawnPlayerName(9999), "Player9999");
    EXPECT_EQ(drawnPlayerName(10000), "Player0000");
    EXPECT_EQ(drawnPlayerName(4294967295u), "Player7295");
    EXPECT_EQ(encodeNameSettings("Player0007"), "Player0007\n");
}

class NameSettingsFile : public kwtest::ScratchDirTest {};

TEST_F(NameSettingsFile, ANameIsDrawnOnceAndThenKept) {
    EXPECT_EQ(loadOrDrawPlayerName(1234), "Player1234");
    EXPECT_EQ(fileText(), "Player1234\n");
    // A later start draws another number, and keeps the first name.
    EXPECT_EQ(loadOrDrawPlayerName(5678), "Player1234");
    EXPECT_EQ(fileText(), "Player1234\n");
}

TEST_F(NameSettingsFile, AKeptNameOfThePlayersOwnStays) {
    writeBytes(NAME_SETTINGS_FILE, {'A', 'd', 'a'});
    EXPECT_EQ(loadOrDrawPlayerName(1), "Ada");
    // Loading a valid name does not rewrite the file; a rewrite would have added the line feed.
    EXPECT_EQ(fileText(), "Ada");
}

TEST_F(NameSettingsFile, ADamagedFileIsReplacedByADrawnName) {
    const std::vector<std::vector<unsigned char>> damaged = {
        {}, {'A', ' ', 'B'}, {0xFF, 0x00, 0x41}, std::vector<unsigned char>(4096, 'A'),  // a valid start, far too long
    };
    // Each round draws another number, so the name from the round before cannot pass for this
    // one's.
    uint32_t draw = 10;
    for (const auto& bytes : damaged) {
        writeBytes(NAME_SETTINGS_FILE, bytes);
        EXPECT_EQ(loadOrDrawPlayerName(draw), drawnPlayerName(draw)) << bytes.size();
        EXPECT_EQ(fileText(), drawnPlayerName(draw) + "\n");
        ++draw;
    }
}
