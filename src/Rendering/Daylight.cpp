#include "Rendering/Daylight.h"

#include <GL/gl.h>

#include <cmath>

#include "Framework/Clock.h"
#include "Framework/Settings.h"

namespace kw {

float daylight = 1.0f;

namespace {
uint32_t lastDaylightUpdate = 0;
uint32_t cycleStart = 0;
void (*daylightListener)() = nullptr;
}  // namespace

float daylightLevelAt(uint32_t elapsedMs) {
    float level = std::cos(static_cast<float>(elapsedMs) / 240000.0f * 3.1415927f) * 0.6f + 0.7f;
    if (level < 0.15f) level = 0.15f;
    if (level > 1.0f) level = 1.0f;
    return level;
}

bool stepDaylight() {
    if (toggleNight != 0) return false;
    const uint32_t now = ticks();
    if (now - lastDaylightUpdate <= DAYLIGHT_EVALUATION_MS) return false;
    const float level = daylightLevelAt(now - cycleStart);
    lastDaylightUpdate = now;
    if (std::fabs(level - daylight) < 0.1f) return false;
    daylight = level;
    return true;
}

bool updateDaylight() {
    if (!stepDaylight()) return false;
    glClearColor(0.6289f * daylight, 0.6953f * daylight, 0.9f * daylight, 1.0f);
    setFog(daylight);
    if (daylightListener) daylightListener();
    return true;
}

void resetDaylight() {
    daylight = 1.0f;
    lastDaylightUpdate = 0;
    cycleStart = ticks();
}

void fogRange(int32_t vd, float& start, float& end) {
    switch (vd) {
        case 0: start = 15; end = 20; break;
        case 1: start = 20; end = 40; break;
        case 2: start = 30; end = 50; break;
        case 3: start = 40; end = 60; break;
        default: start = 90; end = 100; break;
    }
}

void setFog(float b) {
    const GLfloat colour[4] = {0.6289f * b, 0.6953f * b, 0.8633f * b, 1.0f};
    float start, end;
    fogRange(viewDistance, start, end);
    glFogfv(GL_FOG_COLOR, colour);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glHint(GL_FOG_HINT, GL_FASTEST);
    glEnable(GL_FOG);
}

void setDaylightListener(void (*listener)()) { daylightListener = listener; }

}  // namespace kw
