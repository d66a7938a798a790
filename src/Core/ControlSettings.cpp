/*
 * Loads and saves the player's control settings and works out the next value a press selects.
 * Loading reads the bytes, parses them into a record of optional fields and lays those over the
 * caller's settings; saving encodes the settings and replaces the file. Ranges are checked only
 * while parsing, so encoding and stepping take their input as given. No state is kept between
 * calls.
 */
#include "Core/ControlSettings.h"

#include "Core/Files.h"

namespace kw {

namespace {

// Both tables must stay in ascending order for nextStep, and within the MIN and MAX limits, or a
// chosen step would be dropped when the file is read back.
constexpr int32_t SENSITIVITY_STEPS[] = {25, 50, 75, 100, 150, 200, 300, 400};
constexpr int32_t FIELD_OF_VIEW_STEPS[] = {40, 50, 60, 70, 80, 90, 100};

template <size_t N>
int32_t nextStep(const int32_t (&steps)[N], int32_t value) {
    // The value need not be a step itself: for sensitivity, 100 and 110 both go to 150, and 400
    // wraps to 25.
    for (int32_t s : steps)
        if (s > value) return s;
    return steps[0];
}

}  // namespace

ControlSettingsRecord parseControlSettings(const unsigned char* bytes, size_t length) {
    ControlSettingsRecord r;
    if (!bytes) return r;
    if (length >= 4) {
        const uint32_t u =
            uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
        const int32_t v = static_cast<int32_t>(u);
        if (v >= MIN_SENSITIVITY && v <= MAX_SENSITIVITY) r.sensitivity = v;
    }
    // The length test tells a missing byte from a stored 0, since the load buffer starts zeroed.
    if (length >= 5 && bytes[4] <= 1) r.invertLook = bytes[4] == 1;
    if (length >= 6 && bytes[5] >= MIN_FIELD_OF_VIEW && bytes[5] <= MAX_FIELD_OF_VIEW) r.fieldOfView = bytes[5];
    return r;
}

ControlSettings applyControlSettings(const ControlSettingsRecord& record, ControlSettings base) {
    if (record.sensitivity) base.sensitivity = *record.sensitivity;
    if (record.invertLook) base.invertLook = *record.invertLook;
    if (record.fieldOfView) base.fieldOfView = *record.fieldOfView;
    return base;
}

std::array<unsigned char, CONTROLS_SETTINGS_BYTES> encodeControlSettings(const ControlSettings& c) {
    const uint32_t u = static_cast<uint32_t>(c.sensitivity);
    return {static_cast<unsigned char>(u),
            static_cast<unsigned char>(u >> 8),
            static_cast<unsigned char>(u >> 16),
            static_cast<unsigned char>(u >> 24),
            static_cast<unsigned char>(c.invertLook ? 1 : 0),
            static_cast<unsigned char>(c.fieldOfView)};
}

int32_t nextSensitivity(int32_t sensitivity) { return nextStep(SENSITIVITY_STEPS, sensitivity); }

int32_t nextFieldOfView(int32_t fieldOfView) { return nextStep(FIELD_OF_VIEW_STEPS, fieldOfView); }

// For example, 40 gives 40 and 100 gives 70.
float cameraAngleForFieldOfView(int32_t fieldOfView) { return 20.0f + static_cast<float>(fieldOfView) / 2.0f; }

void loadControlSettings(ControlSettings& controls) {
    std::array<unsigned char, CONTROLS_SETTINGS_BYTES> b{};
    const size_t n = readFile(CONTROLS_SETTINGS_FILE, b.data(), b.size());
    controls = applyControlSettings(parseControlSettings(b.data(), n), controls);
}

bool saveControlSettings(const ControlSettings& controls) {
    const auto b = encodeControlSettings(controls);
    return writeFile(CONTROLS_SETTINGS_FILE, b.data(), b.size());
}

}  // namespace kw
