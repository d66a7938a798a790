// The Join screen's rules: what fills its fields, the focus and Tab order,
// typing into the focused field, the list of servers and stepping through
// it, where a refusal puts the focus; and the screen in the menu: Connect
// opens it, Escape leaves a field before the screen, Enter joins with what
// was typed and remembers it without the password.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Core/JoinSettings.h"
#include "States/Menu/JoinForm.h"
#include "unit/game/MenuTestSupport.h"

namespace {

using kw::JoinFocus;
using kw::JoinForm;
using kw::JoinStart;
using Strings = std::vector<std::string>;

// Checks the join rules twice: on a bare JoinForm, then through the menu with text, keys and
// ticks. A form starts from a JoinStart, takes text and editing keys by input and rows by
// setLanServers, and gives a join or a notice. The menu tests follow that join into the recorded
// log and the stored settings. remembered builds the start state with "Player" as the default
// name, which shows wherever no other name is given.
JoinStart remembered(const std::vector<std::string>& servers, const std::string& name = "") {
    JoinStart s;
    s.defaultName = "Player";
    s.remembered.servers = servers;
    s.remembered.name = name;
    return s;
}

// The player counts are fixed, so each row built from this shows "2/16"; only address, name and
// round trip vary.
kw::LanServer lanServer(const std::string& address, const std::string& name, uint32_t rtt) {
    kw::LanServer s;
    s.address = address;
    s.answer.name = name;
    s.answer.players = 2;
    s.answer.maxPlayers = 16;
    s.roundTripMs = rtt;
    return s;
}

// The first five fields go in, the last two are the texts expected in the Address and Name fields.
struct FillCase {
    const char* ipWord;
    const char* nameWord;
    std::vector<std::string> servers;
    const char* lastName;
    const char* address;
    const char* name;
};

TEST(JoinForm, FieldsFillFromTheWordsElseTheSettingsElseTheDefault) {
    const FillCase cases[] = {
        {"127.0.1.9:4000", "Ada", {"127.0.1.1:27360"}, "Bob", "127.0.1.9:4000", "Ada"},
        {"", "", {"127.0.1.1:27360", "127.0.1.2:27360"}, "Bob", "127.0.1.1:27360", "Bob"},
        {"", "", {}, "", "", "Player"},
    };
    // The cases go down the order of choice: given words win, then the first remembered server and
    // the last name, then an empty address with the default name.
    for (const FillCase& c : cases) {
        JoinStart s = remembered(c.servers, c.lastName);
        s.ipWord = c.ipWord;
        s.nameWord = c.nameWord;
        JoinForm form(s);
        EXPECT_EQ(form.field(JoinFocus::Address).text(), c.address) << c.ipWord;
        EXPECT_EQ(form.field(JoinFocus::Name).text(), c.name) << c.ipWord;
        EXPECT_EQ(form.focus(), JoinFocus::Address);
    }
}

TEST(JoinForm, ThePasswordComesFromTheEnvironmentValueAndShowsMasked) {
    JoinStart s = remembered({});
    s.password = "sesame";
    JoinForm form(s);
    EXPECT_EQ(form.field(JoinFocus::Password).text(), "sesame");
    // One star for each character: six for "sesame".
    EXPECT_EQ(form.field(JoinFocus::Password).shown(), "******");
}

TEST(JoinForm, TabAndShiftTabGoRoundTheThreeFields) {
    JoinForm form(remembered({}));
    const std::vector<kw::EditKey> tab{kw::EditKey::Tab}, back{kw::EditKey::BackTab};
    form.input("", tab);
    EXPECT_EQ(form.focus(), JoinFocus::Name);
    form.input("", tab);
    EXPECT_EQ(form.focus(), JoinFocus::Password);
    form.input("", tab);
    EXPECT_EQ(form.focus(), JoinFocus::Address);
    form.input("", back);
    EXPECT_EQ(form.focus(), JoinFocus::Password);
    // With no focus, typed text is lost, and Tab starts again at Address.
    form.setFocus(JoinFocus::None);
    form.input("x", {});
    EXPECT_EQ(form.field(JoinFocus::Address).text(), "") << "typing without a focus changes nothing";
    form.input("", tab);
    EXPECT_EQ(form.focus(), JoinFocus::Address);
}

TEST(JoinForm, TypingAndEditingGoToTheFocusedFieldOnly) {
    JoinForm form(remembered({}, "Bob"));
    form.input("127.0.0.1:27361", {});
    // Keys in one call act in order: Tab moves to Name first, so Backspace cuts "Bob" to "Bo" and
    // leaves the address alone. The x then makes "Box".
    form.input("", {kw::EditKey::Tab, kw::EditKey::Backspace});
    form.input("x", {});
    EXPECT_EQ(form.field(JoinFocus::Address).text(), "127.0.0.1:27361");
    EXPECT_EQ(form.field(JoinFocus::Name).text(), "Box");
}

TEST(JoinForm, TheListShowsLanServersFirstThenRememberedOnesNotFoundAndStepsRound) {
    JoinForm form(remembered({"127.0.1.1:27360", "127.0.1.7:27360"}));
    form.setLanServers({lanServer("127.0.1.7:27360", "Ada's world", 3)});
    ASSERT_EQ(form.rows().size(), 2u);
    EXPECT_EQ(form.rows()[0].text, "Ada's world  2/16  3 ms  127.0.1.7:27360");
    EXPECT_TRUE(form.rows()[0].lan);
    EXPECT_EQ(form.rows()[1].text, "127.0.1.1:27360");
    // -1 means that no row is chosen, so chosenRow must not be used as an index before a step.
    EXPECT_EQ(form.chosenRow(), -1);
    form.step(1);
    EXPECT_EQ(form.chosenRow(), 0);
    EXPECT_EQ(form.field(JoinFocus::Address).text(), "127.0.1.7:27360");
    // Two steps down from row 0 go to row 1 and round to row 0; one step up then goes round to row
    // 1, the last. Each step also copies the row's address into the field.
    form.step(1);
    form.step(1);
    EXPECT_EQ(form.chosenRow(), 0) << "Down goes round";
    form.step(-1);
    EXPECT_EQ(form.chosenRow(), 1);
    EXPECT_EQ(form.field(JoinFocus::Address).text(), "127.0.1.1:27360");
    // A new answer keeps the chosen line chosen, though it moved.
    form.setLanServers({lanServer("127.0.1.8:27360", "B", 1), lanServer("127.0.1.7:27360", "Ada's world", 4)});
    ASSERT_EQ(form.rows().size(), 3u);
    EXPECT_EQ(form.rows()[form.chosenRow()].address, "127.0.1.1:27360");
}

TEST(JoinForm, ARefusalPutsTheFocusWhereItCanBeMended) {
    const std::pair<const char*, JoinFocus> cases[] = {
        {"Wrong password", JoinFocus::Password}, {"Name in use", JoinFocus::Name},
        {"Bad name", JoinFocus::Name},           {"Could not reach 127.0.1.1:27360", JoinFocus::Address},
        {"Server full", JoinFocus::Address},
    };
    for (const auto& c : cases) {
        JoinForm form(remembered({}));
        // A new form starts on Address, so the focus is cleared first; otherwise the Address cases
        // would pass even if refused did nothing.
        form.setFocus(JoinFocus::None);
        form.refused(c.first);
        EXPECT_EQ(form.focus(), c.second) << c.first;
        EXPECT_EQ(form.notice(), c.first);
    }
}

TEST(JoinForm, AJoinNeedsAnAddressAndAName) {
    JoinForm form(remembered({}));
    // The name is already "Player" here, so the empty address is the only thing that can refuse
    // the join.
    EXPECT_FALSE(form.join());
    EXPECT_EQ(form.notice(), "Bad address");
    form.input("127.0.1.1", {});
    form.setFocus(JoinFocus::Name);
    // End and six Backspaces empty "Player"; another starting name would need another count.
    form.input("", {kw::EditKey::End, kw::EditKey::Backspace, kw::EditKey::Backspace, kw::EditKey::Backspace,
                    kw::EditKey::Backspace, kw::EditKey::Backspace, kw::EditKey::Backspace});
    form.input("A b", {});
    EXPECT_FALSE(form.join());
    EXPECT_EQ(form.notice(), "Bad name");
    EXPECT_EQ(form.focus(), JoinFocus::Name);
    // The cursor stands after "A b". Left puts it before the b and Backspace takes the space,
    // leaving "Ab", so the space was what made the name bad.
    form.input("", {kw::EditKey::Left, kw::EditKey::Backspace});
    const auto join = form.join();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->address, "127.0.1.1");
    EXPECT_EQ(join->name, "Ab");
    // A join that succeeds also clears the notice of the failed one before it.
    EXPECT_EQ(form.notice(), "");
}

class JoinScreenFlow : public kwtest::MenuTest {
protected:
    void typeText(const std::string& text) { menu->handleText(text, {}); }
    // Sends a frame with every key up, then one with only the chosen key down, so each call is a
    // fresh press even when the same key was used just before.
    void key(uint8_t kw::KeyFlags::*which) {
        kw::KeyFlags none, down;
        down.*which = 1;
        menu->handleKeys(none, 0, 16);
        menu->handleKeys(down, 0, 16);
    }
};

TEST_F(JoinScreenFlow, ConnectOpensItAndEnterJoinsWithWhatWasTypedRememberingAllButThePassword) {
    writeTexmapFile(0);
    // Set before the menu opens, as the form takes its password from here. It is removed before
    // the ASSERT below, which would leave the test early and let the value reach later tests.
    setenv("KWADERHOLM_PASSWORD", "sesame", 1);
    open();
    press("connect");
    unsetenv("KWADERHOLM_PASSWORD");
    ASSERT_EQ(menu->getScreen(), kw::MenuScreenId::Join);
    EXPECT_TRUE(menu->takesText());
    typeText("127.0.0.1:27361");
    menu->handleText("", {kw::EditKey::Tab});
    // Name starts as "Player", so six Backspaces empty it before "Ada" is typed.
    menu->handleText("", {kw::EditKey::End, kw::EditKey::Backspace, kw::EditKey::Backspace, kw::EditKey::Backspace,
                          kw::EditKey::Backspace, kw::EditKey::Backspace, kw::EditKey::Backspace});
    typeText("Ada");
    key(&kw::KeyFlags::enter);
    menu->tick(16);
    menu->tick(16);
    EXPECT_EQ(log.entered, Strings{"server 127.0.0.1:27361 Ada sesame"});
    const kw::JoinSettings stored = kw::loadJoinSettings();
    EXPECT_EQ(stored.address, "127.0.0.1:27361");
    EXPECT_EQ(stored.name, "Ada");
    EXPECT_EQ(stored.servers, Strings{"127.0.0.1:27361"});
    // Searches the raw bytes of the file, so the password would be found under whatever field it
    // was written.
    const std::vector<unsigned char> file = fileBytes(kw::JOIN_SETTINGS_FILE);
    EXPECT_EQ(std::string(file.begin(), file.end()).find("sesame"), std::string::npos);
}

TEST_F(JoinScreenFlow, EscapeLeavesTheFieldThenTheScreenAndSpaceIsTyped) {
    writeTexmapFile(0);
    open();
    press("connect");
    typeText("a b");
    EXPECT_TRUE(log.entered.empty()) << "Space started a world";
    // The first Escape only drops the focus, so takesText turns false while the screen stays. The
    // second, a new press, goes back to Main and must not go on to quit.
    key(&kw::KeyFlags::escape);
    EXPECT_EQ(menu->getScreen(), kw::MenuScreenId::Join);
    EXPECT_FALSE(menu->takesText());
    key(&kw::KeyFlags::escape);
    EXPECT_EQ(menu->getScreen(), kw::MenuScreenId::Main);
    EXPECT_FALSE(kw::quitRequested);
}

TEST_F(JoinScreenFlow, LanServersAreListedAndDownAndEnterJoinTheFirst) {
    writeTexmapFile(0);
    // Set before the screen opens, so the search started there has a server to find.
    log.lan = {lanServer("127.0.0.1:27362", "Ada's world", 2)};
    open();
    press("connect");
    menu->tick(16);
    EXPECT_GT(log.finds, 0);
    // Down chooses the first row and so fills the address; Enter then joins with it, though
    // nothing was typed.
    key(&kw::KeyFlags::down);
    key(&kw::KeyFlags::enter);
    menu->tick(16);
    menu->tick(16);
    // The space at the end stays: the password follows it, and here that is empty.
    EXPECT_EQ(log.entered, Strings{"server 127.0.0.1:27362 Player "});
    EXPECT_GT(log.stops, 0) << "the search went on after the join";
}

}  // namespace
