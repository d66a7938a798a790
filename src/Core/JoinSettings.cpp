/*
 * Reads and writes the remembered address, name and servers as text lines. Loading passes the
 * file's bytes to the parser, which checks each line; storing goes through the encoder, which
 * checks the values again and leaves out invalid ones. Servers take one canonical HOST:PORT form
 * in parsing, encoding and remembering, so plain string comparison is enough to find a repeat.
 */
#include "Core/JoinSettings.h"

#include <algorithm>

#include "Core/Files.h"
#include "Core/ServerAddress.h"
#include "Core/TextLines.h"

namespace kw {

namespace {

// Longer than any valid line: an address's host is at most a DNS name.
constexpr size_t MAX_LINE_CHARS = 300;

// Printable ASCII with the space; bytes from 0x80 up fail whether char is signed or not.
bool printableLine(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
}

// "HOST:PORT" of a valid address; empty otherwise.
std::string canonicalAddress(const std::string& text) {
    std::string host;
    uint16_t port = 0;
    if (!parseServerAddress(text, host, port)) return "";
    return host + ":" + std::to_string(port);
}

// Whether the server's line, written with its port, is still read.
bool fitsLine(const std::string& server) { return std::string("server ").size() + server.size() <= MAX_LINE_CHARS; }

bool validAddress(const std::string& text) {
    std::string host;
    uint16_t port = 0;
    return parseServerAddress(text, host, port);
}

}  // namespace

JoinSettings parseJoinSettings(const std::string& text) {
    JoinSettings s;
    // The cut at the limit may fall inside a line; what is left of that line is judged like the
    // others.
    forEachLine(text.substr(0, JOIN_SETTINGS_MAX_BYTES), [&](const std::string& line, int) {
        if (line.size() > MAX_LINE_CHARS || !printableLine(line)) return;
        const size_t space = line.find(' ');
        if (space == std::string::npos) return;
        const std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "address" && validAddress(value)) {
            // The last valid address line wins and is kept as written, without a port being added.
            s.address = value;
        } else if (key == "name" && isValidPlayerName(value)) {
            s.name = value;
        } else if (key == "server" && s.servers.size() < MAX_REMEMBERED_SERVERS) {
            const std::string server = canonicalAddress(value);
            // Written back with its port the line must still be read: a
            // remembered server is never lost by a save.
            if (!server.empty() && fitsLine(server) &&
                std::find(s.servers.begin(), s.servers.end(), server) == s.servers.end()) {
                s.servers.push_back(server);
            }
        }
    });
    return s;
}

std::string encodeJoinSettings(const JoinSettings& s) {
    std::string out;
    if (validAddress(s.address)) out += "address " + s.address + "\n";
    if (isValidPlayerName(s.name)) out += "name " + s.name + "\n";
    size_t kept = 0;
    for (const std::string& server : s.servers) {
        const std::string canonical = canonicalAddress(server);
        // An invalid entry is skipped without using up one of the eight places.
        if (canonical.empty() || kept == MAX_REMEMBERED_SERVERS) continue;
        out += "server " + canonical + "\n";
        ++kept;
    }
    return out;
}

bool rememberServer(JoinSettings& s, const std::string& address) {
    const std::string server = canonicalAddress(address);
    // Checked before anything changes, so a refused address leaves the list as it was.
    if (server.empty() || !fitsLine(server)) return false;
    // Erasing before inserting moves a known server up instead of repeating it: A, B, C with C
    // joined again becomes C, A, B.
    s.servers.erase(std::remove(s.servers.begin(), s.servers.end(), server), s.servers.end());
    s.servers.insert(s.servers.begin(), server);
    if (s.servers.size() > MAX_REMEMBERED_SERVERS) s.servers.resize(MAX_REMEMBERED_SERVERS);
    return true;
}

JoinSettings loadJoinSettings() {
    const std::vector<unsigned char> bytes = readWholeFile(JOIN_SETTINGS_FILE, JOIN_SETTINGS_MAX_BYTES);
    return parseJoinSettings(std::string(bytes.begin(), bytes.end()));
}

bool storeJoinSettings(const JoinSettings& s) {
    const std::string text = encodeJoinSettings(s);
    return writeFile(JOIN_SETTINGS_FILE, text.data(), text.size());
}

}  // namespace kw
