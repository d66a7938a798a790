// What an input scheme may do to the scene it belongs to: the picker, a
// click on the world and the in-game menu. The landscape scene implements
// it; schemes and their tests see nothing else of the scene.
#pragma once

#include <cstdint>

namespace kw {

class IScenePresses {
public:
    virtual ~IScenePresses() = default;
    virtual bool isPickerOpen() const = 0;
    virtual bool isPickerChosen() const = 0;
    // pickerOpen = true, pickerChosen = false.
    virtual void openPicker() = 0;
    // pickerOpen = pickerChosen = false.
    virtual void closePicker() = 0;
    virtual void pickItem(int32_t x, int32_t y) = 0;
    virtual void setDigMode(bool dig) = 0;
    virtual bool getDigMode() const = 0;
    // One click on the world at the selected block.
    virtual void doAction() = 0;
    // Replaces the scene by the in-game menu; the caller returns at once.
    virtual void openMenu() = 0;
};

}  // namespace kw
