#pragma once
// What the stage needs from the main window, the input latches, the engine and
// the save header. The main window implements it, so graphics code never
// reaches into the application.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/rect.h"
#include "platform/clock.h"

class CSurface;

class CStageWindow {
public:
    virtual ~CStageWindow() = default;
    // Invalidates a rectangle in window coordinates (null: the whole window) and paints it at once.
    virtual void Repaint(const Rect* rect) = 0;
    // The 800x600 picture the window shows: blue, green, red, X; top-down.
    virtual uint32_t* WindowPixels() = 0;
    // Puts a rectangle of the window picture on the screen, with the display's next frame.
    virtual void ShowWindowRect(const Rect& rect) = 0;
    // Puts what was shown on the screen now, without waiting for a frame: an effect has ended.
    virtual void ShowNow() {}
    // The player asks to cut an effect short (the input state's own answer).
    virtual bool IsAdvanceRequested() = 0;
    virtual bool IsClosing() = 0;
    // Strict skip or strict read skip: transitions then take no time.
    virtual bool IsStrictSkipping() = 0;
    // The effect speed of the save header, 0..100.
    virtual int EffectSpeed() = 0;
    virtual void ResumeEngine() = 0;
    // Reads a colour image through the image set; the missing-file message unless quiet.
    virtual std::unique_ptr<CSurface> LoadImageFile(const char* name, bool quiet) = 0;
    // An effect that could not run tells the player why.
    virtual void ShowError(const std::string&) {}
    // The whole of a file of the data set; false when it cannot be read.
    virtual bool ReadDataFile(const std::string&, std::vector<uint8_t>&) { return false; }
    // A scenario variable's current value, for numbers in stage text (0 without an engine).
    virtual int32_t VariableValue(int32_t) { return 0; }
    // The whole entry of the image set (a frame animation); false when it is missing.
    virtual bool ReadImageData(const char*, std::vector<uint8_t>&) { return false; }
    // A frame animation's sound effect on slot 0..31, kept in the engine's sound bookkeeping.
    virtual void PlayAnimationSound(int, bool) {}
    // The cursor's position in the window's client area.
    virtual Point CursorPosition() { return {}; }
    // The game clock: the multimedia time minus the time spent paused.
    virtual uint32_t GameClock() { return platform::NowMs(); }
    // Every wait inside a transition comes here instead of sleeping: up to ms, ended early by the
    // player's input, with the window kept alive meanwhile. False once the program is to close:
    // the transition then goes to its final picture at once.
    virtual bool WaitInEffect(uint32_t ms) {
        platform::SleepMs(ms);
        return true;
    }
};
