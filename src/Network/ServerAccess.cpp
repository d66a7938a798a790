/*
 * Keeps the access lists in memory, where the checks read them, and mirrors each change to its
 * file when a directory is set. load brings in the stored entries; after that, change and
 * setAllowListOn update memory first and write second, so a failed write is logged while the new
 * state still applies to the running server.
 */
#include "Network/ServerAccess.h"

#include <cerrno>
#include <cstring>

#include "Core/Files.h"

namespace kw {

ServerAccess::ServerAccess(std::string directory_, LogLine log_)
    : directory(std::move(directory_)), log(std::move(log_)) {}

std::string ServerAccess::pathOf(const char* file) const { return directory + "/" + file; }

void ServerAccess::load() {
    if (directory.empty()) return;
    const auto read = [&](AccessList& list, const char* file) {
        list.load(pathOf(file), [&](const std::string& where) {
            if (log) log(std::string("start ") + file + " " + where + " skipped: not a name or address it takes");
        });
    };
    read(ops, OPS_FILE);
    read(bans, BANS_FILE);
    read(allowed, ALLOW_FILE);
    // The file's presence is the whole switch, so it is tested and never read.
    allowOn = fileExists(pathOf(ALLOW_ON_FILE).c_str());
}

bool ServerAccess::change(AccessList& list, const char* file, const std::string& entry, bool add) {
    // An entry that changes nothing also causes no write.
    if (!(add ? list.add(entry) : list.remove(entry))) return false;
    if (!directory.empty() && !list.store(pathOf(file)) && log)
        log(std::string("save cannot write ") + file + ": " + std::strerror(errno));
    return true;
}

bool ServerAccess::setAllowListOn(bool on) {
    if (on == allowOn) return false;
    allowOn = on;
    if (directory.empty()) return true;
    const std::string path = pathOf(ALLOW_ON_FILE);
    if (!on) {
        removeFile(path.c_str());
    } else if (!writeFile(path.c_str(), "on\n", 3) && log) {
        log(std::string("save cannot write ") + ALLOW_ON_FILE + ": " + std::strerror(errno));
    }
    return true;
}

}  // namespace kw
