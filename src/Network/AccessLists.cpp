/*
 * Holds one operator list in memory as two views of the same entries: a vector with the spelling
 * and order first given, and a set of lowercased keys for lookups. Text from a file passes through
 * parse into add, which also takes single new entries, so both ways apply the same checks. Changes
 * stay in memory until store is called.
 */
#include "Network/AccessLists.h"

#include <algorithm>

#include "Core/Files.h"
#include "Core/ServerAddress.h"
#include "Core/TextLines.h"

namespace kw {

bool isIpv4Address(const std::string& text) {
    int parts = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part refuses "1..2.3" and a trailing dot, and the limit of three characters
        // keeps stoi in range below. With leading zeros refused, an address has one spelling,
        // which the key lookup relies on.
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        if (part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255) return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

bool AccessList::takes(const std::string& entry) const {
    return (takesNames && isValidPlayerName(entry)) || (takesAddresses && isIpv4Address(entry));
}

std::string AccessList::key(const std::string& entry) {
    std::string k = entry;
    std::transform(k.begin(), k.end(), k.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return k;
}

void AccessList::parse(const std::string& text, const std::function<void(const std::string&)>& skipped) {
    list.clear();
    keys.clear();
    forEachLine(text, [&](const std::string& line, int number) {
        if (line.empty() || line[0] == '#') return;
        if (!takes(line)) {
            skipped("line " + std::to_string(number));
            return;
        }
        add(line);  // a repeat is no damage: it is simply there once
    });
}

// Blank and '#' lines were passed over by parse, so they are not written back.
std::string AccessList::encode() const {
    std::string out;
    for (const std::string& e : list) out += e + "\n";
    return out;
}

void AccessList::load(const std::string& path, const std::function<void(const std::string&)>& skipped) {
    if (!fileExists(path.c_str())) {
        parse("", skipped);
        return;
    }
    const std::vector<unsigned char> bytes = readWholeFile(path.c_str(), ACCESS_LIST_MAX_BYTES);
    parse(std::string(bytes.begin(), bytes.end()), skipped);
}

bool AccessList::store(const std::string& path) const {
    const std::string text = encode();
    return writeFile(path.c_str(), text.data(), text.size());
}

bool AccessList::add(const std::string& entry) {
    // The order matters: takes runs first so that a refused entry leaves no key behind, and the
    // insert then detects a repeat, such as "bob" after "Bob".
    if (!takes(entry) || !keys.insert(key(entry)).second) return false;
    list.push_back(entry);
    return true;
}

bool AccessList::remove(const std::string& entry) {
    if (keys.erase(key(entry)) == 0) return false;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::string& e) { return key(e) == key(entry); }),
               list.end());
    return true;
}

bool AccessList::contains(const std::string& entry) const { return keys.count(key(entry)) != 0; }

}  // namespace kw
