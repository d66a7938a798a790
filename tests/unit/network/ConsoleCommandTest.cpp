/*
 * Pins how console lines become commands and how the access lists read, compare and store their
 * entries. The parser tests run from tables: a good line must give a kind with its arguments, a
 * bad one no command and an exact error text. The list tests feed parse() a damaged text, then
 * send a list through store() and a fresh load(), checking the bytes on disk in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Files.h"
#include "Network/AccessLists.h"
#include "Network/ConsoleCommand.h"
#include "support/TestSupport.h"

using namespace kw;

TEST(ConsoleCommand, WellFormedLinesBecomeCommands) {
    // A leading slash is accepted and dropped. Runs of spaces before the name and before the text
    // are skipped, but the text keeps its trailing space, as the second kick case shows.
    const struct {
        const char* line;
        CommandKind kind;
        const char* name;
        const char* text;
    } cases[] = {
        {"help", CommandKind::Help, "", ""},
        {"/list", CommandKind::List, "", ""},
        {"say Back in five minutes!", CommandKind::Say, "", "Back in five minutes!"},
        {"kick Grief", CommandKind::Kick, "Grief", ""},
        {"kick  Grief   digging up the spawn ", CommandKind::Kick, "Grief", "digging up the spawn "},
        {"/ban Grief again", CommandKind::Ban, "Grief", "again"},
        {"unban Grief", CommandKind::Unban, "Grief", ""},
        {"allow add Ada", CommandKind::AllowAdd, "Ada", ""},
        {"allow remove Ada", CommandKind::AllowRemove, "Ada", ""},
        {"allow on", CommandKind::AllowOn, "", ""},
        {"allow list", CommandKind::AllowList, "", ""},
        {"op Ada", CommandKind::Op, "Ada", ""},
        {"deop Ada", CommandKind::Deop, "Ada", ""},
        {"save", CommandKind::Save, "", ""},
        {"stop", CommandKind::Stop, "", ""},
    };
    for (const auto& c : cases) {
        const CommandParse p = parseConsoleCommand(c.line);
        // An assert, not an expect: the lines after it dereference the command, which is empty
        // when parsing failed.
        ASSERT_TRUE(p.command) << c.line << ": " << p.error;
        EXPECT_EQ(p.command->kind, c.kind) << c.line;
        EXPECT_EQ(p.command->name, c.name) << c.line;
        EXPECT_EQ(p.command->text, c.text) << c.line;
    }
    const CommandParse ip = parseConsoleCommand("banip 127.0.1.7");
    ASSERT_TRUE(ip.command);
    EXPECT_EQ(ip.command->address, "127.0.1.7");
    // 63 is accepted as y here while the malformed table refuses 64 and -1, so the two tests
    // together pin both ends of the height range.
    const CommandParse h = parseConsoleCommand("history 12 63 255");
    ASSERT_TRUE(h.command);
    EXPECT_EQ(h.command->x, 12);
    EXPECT_EQ(h.command->y, 63);
    EXPECT_EQ(h.command->z, 255);
    const CommandParse u = parseConsoleCommand("undo Grief 30");
    ASSERT_TRUE(u.command);
    EXPECT_EQ(u.command->minutes, 30);
}

TEST(ConsoleCommand, MalformedLinesSayHowTheCommandIsWritten) {
    // An unprintable byte is reported as such even where the usage text would also fit. Numbers
    // are checked strictly: an address part may not exceed 255 or start with a spare zero, and
    // minutes too large for 32 bits are refused, not wrapped. Commands without arguments refuse
    // extra words.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"", "unknown command"},
        {"dance", "unknown command"},
        {"kick", "usage: kick NAME [REASON]"},
        {"kick bad\x1bname", "unprintable characters"},
        {"kick $$$", "usage: kick NAME [REASON]"},
        {"unban Grief now", "usage: unban NAME"},
        {"banip 127.0.1", "usage: banip ADDRESS"},
        {"banip 127.0.1.256", "usage: banip ADDRESS"},
        {"banip 127.0.1.01", "usage: banip ADDRESS"},
        {"history 1 64 1", "usage: history X Y Z"},
        {"history 1 -1 1", "usage: history X Y Z"},
        {"history a b c", "usage: history X Y Z"},
        {"undo Grief 0", "usage: undo NAME MINUTES"},
        {"undo Grief 99999999999", "usage: undo NAME MINUTES"},
        {"allow maybe", "usage: allow on|off|add NAME|remove NAME|list"},
        {"say", "usage: say TEXT"},
        {"help me", "usage: help"},
    };
    for (const auto& c : cases) {
        const CommandParse p = parseConsoleCommand(c.line);
        EXPECT_FALSE(p.command) << c.line;
        EXPECT_EQ(p.error, c.error) << c.line;
    }
    EXPECT_FALSE(parseConsoleCommand("say " + std::string(101, 'x')).command);
    EXPECT_TRUE(everyoneMayUse(CommandKind::Help));
    EXPECT_TRUE(everyoneMayUse(CommandKind::List));
    EXPECT_FALSE(everyoneMayUse(CommandKind::Kick));
    EXPECT_FALSE(everyoneMayUse(CommandKind::Undo));
}

TEST(AccessLists, DamagedLinesAreSkippedByNumberAndNamesCompareInAnyCase) {
    AccessList bans(true, true);
    std::vector<std::string> skipped;
    bans.parse("Grief\n127.0.1.7\r\n# a note\n\nbad name\n999.1.1.1\ngrief\n" + std::string(30, 'x') + "\nTroll",
               [&](const std::string& s) { skipped.push_back(s); });
    EXPECT_EQ(bans.entries(), (std::vector<std::string>{"Grief", "127.0.1.7", "Troll"}));
    EXPECT_EQ(skipped, (std::vector<std::string>{"line 5", "line 6", "line 8"}));
    EXPECT_TRUE(bans.contains("GRIEF"));
    EXPECT_TRUE(bans.contains("127.0.1.7"));
    EXPECT_FALSE(bans.add("troll"));
    EXPECT_TRUE(bans.remove("TROLL"));
    EXPECT_FALSE(bans.contains("Troll"));

    AccessList ops(true, false);
    EXPECT_FALSE(ops.add("127.0.1.7"));
    EXPECT_TRUE(ops.add("Ada"));
    EXPECT_FALSE(ops.remove("Bob"));
}

TEST(AccessLists, WrittenCrashSafelyAndReadBack) {
    kwtest::ScratchDir scratch;
    AccessList allow(true, false);
    // Nothing has been stored yet, so a missing file must read as an empty list without one call
    // to the callback.
    allow.load(ALLOW_FILE, [](const std::string&) { ADD_FAILURE() << "nothing to skip in a missing file"; });
    EXPECT_TRUE(allow.entries().empty());
    allow.add("Ada");
    allow.add("Bob");
    ASSERT_TRUE(allow.store(ALLOW_FILE));
    const std::vector<unsigned char> bytes = readWholeFile(ALLOW_FILE, 100);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Ada\nBob\n");
    // A fresh list, so its entries can only have come from the file.
    AccessList again(true, false);
    again.load(ALLOW_FILE, [](const std::string&) {});
    EXPECT_EQ(again.entries(), allow.entries());
}
