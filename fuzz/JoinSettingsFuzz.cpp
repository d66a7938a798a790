// Arbitrary bytes as the Join screen's remembered settings: whatever is read
// is valid (an address that parses, a name the server would take, at most
// eight distinct servers), and reads back the same once written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "Core/JoinSettings.h"
#include "Core/ServerAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kw::JoinSettings s = kw::parseJoinSettings(std::string(reinterpret_cast<const char*>(data), size));
    std::string host;
    uint16_t port = 0;
    if (!s.address.empty() && !kw::parseServerAddress(s.address, host, port)) std::abort();
    if (!s.name.empty() && !kw::isValidPlayerName(s.name)) std::abort();
    if (s.servers.size() > kw::MAX_REMEMBERED_SERVERS) std::abort();
    if (std::set<std::string>(s.servers.begin(), s.servers.end()).size() != s.servers.size()) std::abort();
    for (const std::string& server : s.servers)
        if (!kw::parseServerAddress(server, host, port)) std::abort();
    const kw::JoinSettings again = kw::parseJoinSettings(kw::encodeJoinSettings(s));
    if (again.address != s.address || again.name != s.name || again.servers != s.servers) std::abort();
    return 0;
}
