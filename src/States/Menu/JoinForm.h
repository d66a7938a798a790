// The Join screen's rules, without a window: three fields (address, name,
// password, masked) with one focus that Tab and Shift-Tab move round, the
// list of servers to choose from (those found on the local network first,
// then the remembered ones not among them) with Up and Down moving the
// choice and filling the address, what fills the fields when the screen
// opens, and where a refusal puts the focus. The screen draws it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Core/JoinSettings.h"
#include "Core/ServerAddress.h"
#include "Framework/TextField.h"
#include "Network/LanFinder.h"
#include "States/JoinRequest.h"

namespace kw {

enum class JoinFocus { Address, Name, Password, None };

constexpr size_t JOIN_ADDRESS_CHARS = 63;
constexpr size_t JOIN_PASSWORD_CHARS = 64;

// What fills the fields when the screen opens.
struct JoinStart {
    std::string ipWord;       // the command line's ip; empty: none given
    std::string nameWord;     // its name; empty: none given
    std::string defaultName;  // the player's name when nothing else names one
    std::string password;     // KWADERHOLM_PASSWORD's value; empty: unset
    JoinSettings remembered;
};

// One line of the list.
struct JoinRow {
    std::string address;  // HOST:PORT, what choosing it puts in the address field
    std::string text;     // what the line shows
    bool lan = false;     // found on the local network (else remembered)
};

// "Ada's world  2/16  password  3 ms  lan-box:27360" and the like.
std::string lanRowText(const LanServer& server);

class JoinForm {
public:
    // The address from the ip word, else the last server joined; the name
    // from the name word, else the last name used, else the default.
    explicit JoinForm(const JoinStart& start);

    JoinFocus focus() const { return focused; }
    void setFocus(JoinFocus f) { focused = f; }
    // Address, Name, Password and round again; from no focus, the address (or the password backwards).
    void tab(bool backwards);
    TextField& field(JoinFocus f);
    const TextField& field(JoinFocus f) const;
    // Typed text into the focused field; Tab and BackTab move the focus,
    // the other edits go to the field. Nothing happens without a focus.
    void input(const std::string& typed, const std::vector<EditKey>& edits);

    // The servers of the local network now; the chosen line stays chosen by its address.
    void setLanServers(const std::vector<LanServer>& servers);
    const std::vector<JoinRow>& rows() const { return list; }
    int32_t chosenRow() const { return chosen; }
    // Down (+1) or Up (-1) through the list, round at either end; the
    // chosen server fills the address.
    void step(int32_t delta);

    // The reason shown, and the focus where it can be mended: the password
    // for "Wrong password", the name for "Name in use" and "Bad name", else the address.
    void refused(const std::string& reason);
    const std::string& notice() const { return why; }
    // The join to make, or nothing with the notice and focus on what is wrong.
    std::optional<JoinRequest> join();
    // What the join changes in the remembered settings (never the password).
    static void remember(JoinSettings& settings, const JoinRequest& join);

private:
    void rebuildRows();

    TextField address{JOIN_ADDRESS_CHARS};
    TextField name{MAX_PLAYER_NAME_CHARS};
    TextField password{JOIN_PASSWORD_CHARS, true};
    JoinFocus focused = JoinFocus::Address;
    std::vector<std::string> remembered;
    std::vector<LanServer> lan;
    std::vector<JoinRow> list;
    int32_t chosen = -1;
    std::string why;
};

}  // namespace kw
