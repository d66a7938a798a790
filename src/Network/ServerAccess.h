// Who may play on a server and who may give its commands: the operators
// (ops.txt), the bans by name and by address (bans.txt) and the allow list
// (allow.txt, in force while the file allow.on exists), kept in the
// server's directory. Read once at start; every change is written at once,
// crash-safely, and a file that cannot be written is said in the log. It
// decides nothing about passwords or a full server (GameServer does).
#pragma once

#include <functional>
#include <string>

#include "Network/AccessLists.h"

namespace kw {

// Present while the allow list is in force; its content does not matter.
inline constexpr const char* ALLOW_ON_FILE = "allow.on";

class ServerAccess {
public:
    using LogLine = std::function<void(const std::string&)>;

    // directory: where the files are; empty: the lists live in memory only
    // (a game hosting its world, the tests).
    ServerAccess(std::string directory, LogLine log);

    // Reads the files; each damaged line is logged with its file and number.
    void load();

    bool isOp(const std::string& name) const { return ops.contains(name); }
    bool isBanned(const std::string& name) const { return bans.contains(name); }
    bool isBannedAddress(const std::string& host) const { return bans.contains(host); }
    bool allowListOn() const { return allowOn; }
    // Whether the allow list lets the name in (always, while it is off).
    bool allows(const std::string& name) const { return !allowOn || allowed.contains(name); }
    const AccessList& allowList() const { return allowed; }
    const AccessList& opList() const { return ops; }

    // False when there was nothing to change (already so, or no name the
    // list takes); each change is stored before it returns.
    bool addOp(const std::string& name) { return change(ops, OPS_FILE, name, true); }
    bool removeOp(const std::string& name) { return change(ops, OPS_FILE, name, false); }
    // A name or an address.
    bool addBan(const std::string& entry) { return change(bans, BANS_FILE, entry, true); }
    bool removeBan(const std::string& entry) { return change(bans, BANS_FILE, entry, false); }
    bool addAllowed(const std::string& name) { return change(allowed, ALLOW_FILE, name, true); }
    bool removeAllowed(const std::string& name) { return change(allowed, ALLOW_FILE, name, false); }
    bool setAllowListOn(bool on);

private:
    bool change(AccessList& list, const char* file, const std::string& entry, bool add);
    std::string pathOf(const char* file) const;

    std::string directory;
    LogLine log;
    AccessList ops{true, false};
    AccessList bans{true, true};
    AccessList allowed{true, false};
    bool allowOn = false;
};

}  // namespace kw
