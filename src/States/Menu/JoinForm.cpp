/*
 * Holds the state of the join screen: three text fields, the focused one, and a list of servers to
 * choose from. The list is rebuilt from the servers found on the network and the remembered ones,
 * and stepping through it copies the chosen address into the address field. Joining checks the
 * fields and yields a request, or sets a reason and moves the focus to the field at fault. A
 * refusal reported from outside takes the same path through refused.
 */
#include "States/Menu/JoinForm.h"

#include "Core/ServerAddress.h"

namespace kw {

// With name Home, 2 of 8 players, a password and 12 ms, the row starts "Home  2/8  password  12
// ms" and ends with the address.
std::string lanRowText(const LanServer& s) {
    std::string text =
        s.answer.name + "  " + std::to_string(s.answer.players) + "/" + std::to_string(s.answer.maxPlayers) + "  ";
    if (s.answer.needsPassword) text += "password  ";
    return text + std::to_string(s.roundTripMs) + " ms  " + s.address;
}

// Each field takes the first source that is not empty; the last fallback is used even when it is
// empty. The rows are built with no network servers yet, so only remembered ones show at first.
JoinForm::JoinForm(const JoinStart& start) : remembered(start.remembered.servers) {
    if (!start.ipWord.empty())
        address.setText(start.ipWord);
    else if (!start.remembered.servers.empty())
        address.setText(start.remembered.servers.front());
    else
        address.setText(start.remembered.address);
    if (!start.nameWord.empty())
        name.setText(start.nameWord);
    else if (!start.remembered.name.empty())
        name.setText(start.remembered.name);
    else
        name.setText(start.defaultName);
    password.setText(start.password);
    rebuildRows();
}

void JoinForm::tab(bool backwards) {
    switch (focused) {
        case JoinFocus::Address: focused = backwards ? JoinFocus::Password : JoinFocus::Name; break;
        case JoinFocus::Name: focused = backwards ? JoinFocus::Address : JoinFocus::Password; break;
        case JoinFocus::Password: focused = backwards ? JoinFocus::Name : JoinFocus::Address; break;
        // With nothing focused, Tab enters at the first field and back-tab at the last.
        case JoinFocus::None: focused = backwards ? JoinFocus::Password : JoinFocus::Address; break;
    }
}

// None also yields the address field, so input checks for None before it edits or types.
TextField& JoinForm::field(JoinFocus f) {
    return f == JoinFocus::Name ? name : f == JoinFocus::Password ? password : address;
}

const TextField& JoinForm::field(JoinFocus f) const {
    return f == JoinFocus::Name ? name : f == JoinFocus::Password ? password : address;
}

void JoinForm::input(const std::string& typed, const std::vector<EditKey>& edits) {
    for (EditKey key : edits) {
        if (key == EditKey::Tab || key == EditKey::BackTab)
            tab(key == EditKey::BackTab);
        else if (focused != JoinFocus::None)
            field(focused).edit(key);
    }
    // Text goes in after the edits: a Tab arriving in the same call sends it to the newly focused
    // field.
    if (focused != JoinFocus::None) field(focused).type(typed);
}

void JoinForm::setLanServers(const std::vector<LanServer>& servers) {
    lan = servers;
    rebuildRows();
}

// The choice is carried over by address, since its index may shift when servers come or go. If the
// address is no longer listed, chosen becomes -1, while the address field keeps its text.
void JoinForm::rebuildRows() {
    const std::string wasChosen = chosen >= 0 ? list[static_cast<size_t>(chosen)].address : std::string();
    list.clear();
    for (const LanServer& s : lan) list.push_back({s.address, lanRowText(s), true});
    for (const std::string& a : remembered) {
        bool found = false;
        // The search covers rows added earlier in this loop too, so an address remembered twice
        // appears once, and a network row wins over a remembered one.
        for (const JoinRow& row : list) found = found || row.address == a;
        if (!found) list.push_back({a, a, false});
    }
    chosen = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (!wasChosen.empty() && list[i].address == wasChosen) chosen = static_cast<int32_t>(i);
}

void JoinForm::step(int32_t delta) {
    const auto count = static_cast<int32_t>(list.size());
    if (count == 0) return;
    if (chosen < 0)
        chosen = delta > 0 ? 0 : count - 1;
    else
        chosen = ((chosen + delta) % count + count) % count;
    address.setText(list[static_cast<size_t>(chosen)].address);
}

void JoinForm::refused(const std::string& reason) {
    why = reason;
    // The reasons are matched word for word; any other text puts the focus on the address.
    if (reason == "Wrong password")
        focused = JoinFocus::Password;
    else if (reason == "Name in use" || reason == "Bad name")
        focused = JoinFocus::Name;
    else
        focused = JoinFocus::Address;
}

std::optional<JoinRequest> JoinForm::join() {
    std::string host;
    uint16_t port = 0;
    // The parsed host and port serve only as a check; the request carries the address as typed.
    if (!parseServerAddress(address.text(), host, port)) {
        why = "Bad address";
        focused = JoinFocus::Address;
        return std::nullopt;
    }
    if (!isValidPlayerName(name.text())) {
        refused("Bad name");
        return std::nullopt;
    }
    why.clear();
    return JoinRequest{address.text(), name.text(), password.text()};
}

void JoinForm::remember(JoinSettings& settings, const JoinRequest& join) {
    settings.address = join.address;
    settings.name = join.name;
    rememberServer(settings, join.address);
}

}  // namespace kw
