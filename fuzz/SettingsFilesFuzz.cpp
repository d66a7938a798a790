// Arbitrary bytes as each of the five settings files: what a parser
// reports must be a value the game can use, and must be what the bytes say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Core/ControlSettings.h"
#include "Core/InterfaceSettings.h"
#include "Core/SettingsFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kw::GeneralSettingsRecord general = kw::parseGeneralSettings(data, size);
    // The four bytes are read little-endian here, independently of the parser. 03 00 00 00 gives
    // 3, which must be kept; FF FF FF FF gives -1, which must be dropped.
    if (size >= 4) {
        const int64_t distance =
            int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
        // A distance outside 0..4 indexes nothing and is dropped; any other is kept as it is.
        const bool usable = distance >= 0 && distance <= 4;
        if (general.viewDistance.has_value() != usable) std::abort();
        if (usable && *general.viewDistance != distance) std::abort();
    } else if (general.viewDistance) {
        std::abort();
    }
    // Here the length alone decides; the value itself is tested by the round trip below.
    if (general.inputMethod.has_value() != (size >= 8)) std::abort();
    // Both fields present means at least 8 bytes came in, as the check above has just made sure.
    if (general.viewDistance && general.inputMethod) {
        const auto again = kw::encodeGeneralSettings(*general.viewDistance, *general.inputMethod);
        for (size_t i = 0; i < again.size(); ++i) {
            if (again[i] != data[i]) std::abort();
        }
    }

    const kw::ToggleSettingsRecord toggles = kw::parseToggleSettings(data, size);
    // Each toggle depends only on its own byte being there: two bytes give night and animals but
    // no sound.
    if (toggles.night.has_value() != (size >= 1) || toggles.animals.has_value() != (size >= 2) ||
        toggles.sound.has_value() != (size >= 3)) {
        std::abort();
    }
    // A sound value implies three bytes and, by the check above, all three fields, so nothing
    // absent is read. Values are compared raw: a byte of 7 must come out as 7, not as 1.
    if (toggles.sound && (*toggles.night != data[0] || *toggles.animals != data[1] || *toggles.sound != data[2])) {
        std::abort();
    }

    const std::optional<int32_t> pack = kw::parseTexmapSelection(data, size);
    if (pack.has_value() != (size >= 4)) std::abort();
    // Unlike the view distance, a number out of range is not dropped: any four bytes must yield a
    // selection from 0 to 2.
    if (pack && (*pack < 0 || *pack > 2)) std::abort();

    const kw::ControlSettingsRecord controls = kw::parseControlSettings(data, size);
    if (controls.sensitivity &&
        (size < 4 || *controls.sensitivity < kw::MIN_SENSITIVITY || *controls.sensitivity > kw::MAX_SENSITIVITY)) {
        std::abort();
    }
    // The size test comes first so that data[4] is not read past the end of a short input.
    if (controls.invertLook && (size < 5 || data[4] != (*controls.invertLook ? 1 : 0))) std::abort();
    if (controls.fieldOfView &&
        (size < 6 || *controls.fieldOfView != data[5] || *controls.fieldOfView < kw::MIN_FIELD_OF_VIEW ||
         *controls.fieldOfView > kw::MAX_FIELD_OF_VIEW)) {
        std::abort();
    }
    // What the game keeps, written again, reads back the same.
    const kw::ControlSettings kept = kw::applyControlSettings(controls);
    const auto again = kw::encodeControlSettings(kept);
    if (kw::applyControlSettings(kw::parseControlSettings(again.data(), again.size())) != kept) std::abort();
    // A dropped field was filled with its default, so the bytes can match the input only when all
    // three fields came from it. The field of view, being the sixth byte, also guarantees enough
    // input to compare.
    if (controls.sensitivity && controls.invertLook && controls.fieldOfView) {
        for (size_t i = 0; i < again.size(); ++i) {
            if (again[i] != data[i]) std::abort();
        }
    }

    const kw::InterfaceSettingsRecord ui = kw::parseInterfaceSettings(data, size);
    if (ui.language.has_value() != (size >= 1 && data[0] < kw::LANGUAGE_COUNT)) std::abort();
    if (ui.language && *ui.language != data[0]) std::abort();
    if (ui.guiScale.has_value() != (size >= 2 && data[1] <= kw::MAX_GUI_SCALE)) std::abort();
    if (ui.guiScale && *ui.guiScale != data[1]) std::abort();
    return 0;
}
