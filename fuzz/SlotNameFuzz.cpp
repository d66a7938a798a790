// Arbitrary bytes as the file name a world was loaded from: a slot number
// comes out only for the exact name of that slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const int32_t n = kw::parseSlotNumber(name);
    if (n == -1) return 0;
    if (n < 1 || n > kw::MAX_WORLD_SLOTS || kw::worldFileName(n) != name) std::abort();
    return 0;
}
