#include "Core/GameDirectory.h"

namespace kw {

namespace {
// One slash between the parts, whatever the base ends with.
std::string join(std::string base, const char* rest) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") base += '/';
    return base + rest;
}
}  // namespace

std::string gameDirectory(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return join(xdgDataHome, "kwaderholm");
    if (home && home[0] != '\0') return join(home, ".local/share/kwaderholm");
    return std::string();
}

}  // namespace kw
