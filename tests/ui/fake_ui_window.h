#pragma once
// The one fake of the main window for the interface layers' tests: it records
// what the layers repaint and set.
#include <string>
#include <vector>

#include "ui/ui_window.h"

class FakeUiWindow : public CUiWindow {
public:
    void Repaint(const Rect& rect) override { repaints.push_back(rect); }
    CScreen* Stage() override { return stage; }
    CSoundSystem* SoundSystem() override { return sound; }
    CImageFileSet* ImageSet() override { return imageSet; }
    CFileSet* SeSet() override { return seSet; }
    void ShowNotice(const std::string& text) override { notices.push_back(text); }
    int NormalCursor() const override { return cursor; }
    void SetNormalCursor(int id) override { cursor = id; }
    bool IsRightClickMenu() const override { return rightClick; }
    void SetRightClickMenu(bool on) override { rightClick = on; }
    void FlushEngineInput() override { ++engineFlushes; }
    void PostMouseMove(Point point) override { mouseMoves.push_back(point); }

    std::vector<Rect> repaints;
    CScreen* stage = nullptr;
    CImageFileSet* imageSet = nullptr;
    CFileSet* seSet = nullptr;
    CSoundSystem* sound = nullptr;
    std::vector<std::string> notices;
    int cursor = 0;
    bool rightClick = true;
    int engineFlushes = 0;
    std::vector<Point> mouseMoves;
};
