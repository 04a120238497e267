#pragma once
// The one fake of the main window for the interface layers' tests: it records
// what the layers repaint and set.
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/ui_window.h"

class FakeUiWindow : public CUiWindow {
public:
    void Repaint(const Rect& rect) override {
        repaints.push_back(rect);
        if (onRepaint) onRepaint(rect);
    }
    CScreen* Stage() override { return stage; }
    CSoundSystem* SoundSystem() override { return sound; }
    CImageFileSet* ImageSet() override { return imageSet; }
    CFileSet* SeSet() override { return seSet; }
    CFileSet* VoiceSet() override { return voiceSet; }
    CMixer* Mixer() override { return mixer; }
    CSurface* MenuBackground() override { return background; }
    CSurface* ThumbnailStrip() override { return thumbnails; }
    CSurface* WindowFrameSurface() override { return windowFrame; }
    int EffectSpeed() override { return effectSpeed; }
    bool IsAdvanceRequested() override { return advance; }
    // The fake's clock moves only here, as the headless one does.
    bool WaitInEffect(uint32_t ms) override {
        waited += ms;
        platform::SleepMs(ms);
        if (onWait) onWait(ms);
        return !closing;
    }
    bool GetSlotInfo(int slot, char* block) override {
        const auto it = slotInfo.find(slot);
        if (it == slotInfo.end()) return false;
        std::memcpy(block, it->second.data(), it->second.size());
        return true;
    }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    int NormalCursor() const override { return cursor; }
    void SetNormalCursor(int id) override { cursor = id; }
    bool IsRightClickMenu() const override { return rightClick; }
    void SetRightClickMenu(bool on) override { rightClick = on; }
    void FlushEngineInput() override { ++engineFlushes; }
    void PostMouseMove(Point point) override { mouseMoves.push_back(point); }
    void PostClose() override { ++closes; }
    void PostCommand(int id) override { commands.push_back(id); }
    void SwitchScreenMode(bool full) override { screenModes.push_back(full); }
    void SetVariable(int index, int32_t value) override { variables[index] = value; }
    bool IsSkipping() override { return skipping; }
    uint8_t ReadSkipFlags() override { return readSkipFlags; }
    bool IsTextSpeedOn() override { return textSpeedOn; }
    bool IsQuickSaveEnabled() const override { return quickSave; }
    bool IsQuickLoadEnabled() const override { return quickLoad; }
    void SetQuickSaveEnabled(bool on) override { quickSave = on; }
    void SetQuickLoadEnabled(bool on) override { quickLoad = on; }
    bool HasQuickSave() override { return hasQuickSave; }
    bool QuickLoad() override {
        ++quickLoads;
        return quickLoadWorks;
    }
    void OnQuickLoadAnswer(int answer) override { quickLoadAnswers.push_back(answer); }

    std::vector<Rect> repaints;
    CScreen* stage = nullptr;
    CImageFileSet* imageSet = nullptr;
    CFileSet* seSet = nullptr;
    CSoundSystem* sound = nullptr;
    CFileSet* voiceSet = nullptr;
    CMixer* mixer = nullptr;
    CSurface* background = nullptr;
    CSurface* thumbnails = nullptr;
    CSurface* windowFrame = nullptr;
    int effectSpeed = 0;
    bool advance = false;
    bool closing = false;
    uint32_t waited = 0;
    std::function<void(uint32_t)> onWait;
    std::function<void(const Rect&)> onRepaint;
    std::map<int, std::vector<char>> slotInfo;  // 160 bytes each
    std::vector<std::string> notices;
    int cursor = 0;
    bool rightClick = true;
    int engineFlushes = 0;
    std::vector<Point> mouseMoves;
    int closes = 0;
    std::vector<int> commands;
    std::vector<bool> screenModes;
    std::map<int, int32_t> variables;
    bool skipping = false;
    uint8_t readSkipFlags = 0;
    bool textSpeedOn = true;
    bool quickSave = true, quickLoad = true, hasQuickSave = false;
    int quickLoads = 0;
    bool quickLoadWorks = true;
    std::vector<int> quickLoadAnswers;
};
