// A join as the Join screen sends it on: where, as whom, with which
// password. The password lives in memory only; no file ever holds it.
#pragma once

#include <string>

namespace kw {

struct JoinRequest {
    std::string address;  // "HOST" or "HOST:PORT"
    std::string name;
    std::string password;
};

// A join that ended before play: what was tried, and the reason the player is shown.
struct JoinRefusal {
    JoinRequest tried;
    std::string reason;
};

}  // namespace kw
