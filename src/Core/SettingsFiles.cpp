/*
 * Turns settings into fixed-size byte records and back. Loading reads each file into a buffer of
 * exactly its record's size, parses it into optional fields, and copies over only the fields that
 * are present, so the values already in the caller's settings serve as the defaults. Storing
 * encodes the records first and then writes them one after another. The parsers and encoders touch
 * no files, and both directions share the same byte order through readInt32 and writeInt32.
 */
#include "Core/SettingsFiles.h"

#include "Core/Files.h"

namespace kw {

namespace {

int32_t readInt32(const unsigned char* b) {
    // Each byte is widened to uint32_t before the shift: as a plain int, a top byte of 128 or more
    // shifted by 24 would not fit. FF FF FF FF comes out as -1, which the range checks of the
    // callers catch.
    const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return static_cast<int32_t>(u);
}

void writeInt32(int32_t v, unsigned char* out) {
    const uint32_t u = static_cast<uint32_t>(v);
    // Lowest byte first whatever the machine's own order: 258 is written as 02 01 00 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(u >> (8 * i));
}

// N is deduced from the buffer, so the read limit cannot differ from the space there is.
template <size_t N>
size_t readSettingsFile(const char* path, std::array<unsigned char, N>& buffer) {
    return readFile(path, buffer.data(), N);
}

}  // namespace

GeneralSettingsRecord parseGeneralSettings(const unsigned char* bytes, size_t length) {
    GeneralSettingsRecord r;
    if (!bytes) return r;
    // Each field needs its own bytes whole: 6 bytes give a view distance but no input method.
    if (length >= 4) {
        const int32_t v = readInt32(bytes);
        if (v >= 0 && v <= 4) r.viewDistance = v;
    }
    if (length >= 8) r.inputMethod = readInt32(bytes + 4);
    return r;
}

ToggleSettingsRecord parseToggleSettings(const unsigned char* bytes, size_t length) {
    ToggleSettingsRecord r;
    if (!bytes) return r;
    if (length >= 1) r.night = bytes[0];
    if (length >= 2) r.animals = bytes[1];
    if (length >= 3) r.sound = bytes[2];
    return r;
}

std::optional<int32_t> parseTexmapSelection(const unsigned char* bytes, size_t length) {
    if (!bytes || length < 4) return std::nullopt;
    const int32_t v = readInt32(bytes);
    // Too few bytes report nothing and keep the current pack, while a whole but unknown number
    // such as 7 selects pack 0.
    return (v >= 0 && v <= 2) ? v : 0;
}

std::array<unsigned char, GENERAL_SETTINGS_BYTES> encodeGeneralSettings(int32_t view, int32_t input) {
    std::array<unsigned char, GENERAL_SETTINGS_BYTES> out{};
    writeInt32(view, out.data());
    writeInt32(input, out.data() + 4);
    return out;
}

std::array<unsigned char, TOGGLES_SETTINGS_BYTES> encodeToggleSettings(uint8_t night, uint8_t animals, uint8_t sound) {
    return {night, animals, sound};
}

std::array<unsigned char, TEXMAP_SETTINGS_BYTES> encodeTexmapSelection(int32_t selection) {
    std::array<unsigned char, TEXMAP_SETTINGS_BYTES> out{};
    writeInt32(selection, out.data());
    return out;
}

void loadSettings(GameSettings& settings) {
    std::array<unsigned char, GENERAL_SETTINGS_BYTES> general{};
    // The file is read while the arguments are evaluated, so the buffer is filled before the
    // parser's body runs.
    const GeneralSettingsRecord g =
        parseGeneralSettings(general.data(), readSettingsFile(GENERAL_SETTINGS_FILE, general));
    if (g.viewDistance) settings.viewDistance = *g.viewDistance;
    if (g.inputMethod) settings.inputMethod = *g.inputMethod;

    std::array<unsigned char, TOGGLES_SETTINGS_BYTES> toggles{};
    const ToggleSettingsRecord t =
        parseToggleSettings(toggles.data(), readSettingsFile(TOGGLES_SETTINGS_FILE, toggles));
    if (t.night) settings.night = *t.night;
    if (t.animals) settings.animals = *t.animals;
    if (t.sound) settings.sound = *t.sound;

    std::array<unsigned char, TEXMAP_SETTINGS_BYTES> pack{};
    const std::optional<int32_t> p = parseTexmapSelection(pack.data(), readSettingsFile(TEXMAP_SETTINGS_FILE, pack));
    if (p) settings.texturePack = *p;

    loadControlSettings(settings.controls);
    loadInterfaceSettings(settings.ui);
}

// The controls and interface settings that loadSettings also reads are not written here.
bool storeSettings(const GameSettings& settings) {
    const auto general = encodeGeneralSettings(settings.viewDistance, settings.inputMethod);
    const auto toggles = encodeToggleSettings(settings.night, settings.animals, settings.sound);
    const auto pack = encodeTexmapSelection(settings.texturePack);
    // All three are tried: one that cannot be written keeps the others.
    const bool generalWritten = writeFile(GENERAL_SETTINGS_FILE, general.data(), general.size());
    const bool togglesWritten = writeFile(TOGGLES_SETTINGS_FILE, toggles.data(), toggles.size());
    const bool packWritten = writeFile(TEXMAP_SETTINGS_FILE, pack.data(), pack.size());
    return generalWritten && togglesWritten && packWritten;
}

}  // namespace kw
