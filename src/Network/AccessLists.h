// The server operator's lists, each a plain text file in the server's
// directory with one entry a line: ops.txt (player names), allow.txt
// (player names) and bans.txt (player names and IPv4 addresses; an address
// is told from a name by its dots, which no name has). Names compare
// regardless of case, as the server admits them. A damaged line is skipped
// and said by its number; every change is written back crash-safely.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kw {

inline constexpr const char* OPS_FILE = "ops.txt";
inline constexpr const char* ALLOW_FILE = "allow.txt";
inline constexpr const char* BANS_FILE = "bans.txt";
// More of a list file than this is not read.
constexpr size_t ACCESS_LIST_MAX_BYTES = 1024 * 1024;

// "a.b.c.d" with each part 0..255 and no leading zeros.
bool isIpv4Address(const std::string& text);

class AccessList {
public:
    // names: player names are entries; addresses: IPv4 addresses are.
    AccessList(bool names, bool addresses) : takesNames(names), takesAddresses(addresses) {}

    // Reads the text; each line that is no entry this list takes is said
    // through skipped ("line N"). Replaces what the list held.
    void parse(const std::string& text, const std::function<void(const std::string&)>& skipped);
    std::string encode() const;
    // A missing file is an empty list.
    void load(const std::string& path, const std::function<void(const std::string&)>& skipped);
    bool store(const std::string& path) const;

    // False when the entry is no name or address this list takes, or is in it already.
    bool add(const std::string& entry);
    bool remove(const std::string& entry);
    bool contains(const std::string& entry) const;
    // Entries as first written, in the order added.
    const std::vector<std::string>& entries() const { return list; }

private:
    bool takes(const std::string& entry) const;
    static std::string key(const std::string& entry);

    bool takesNames, takesAddresses;
    std::vector<std::string> list;
    std::set<std::string> keys;
};

}  // namespace kw
