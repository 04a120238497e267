#pragma once
// The one fake of the main window for the interface layers' tests: it records
// what the layers repaint and set.
#include <vector>

#include "ui/ui_window.h"

class FakeUiWindow : public CUiWindow {
public:
    void Repaint(const Rect& rect) override { repaints.push_back(rect); }
    CScreen* Stage() override { return stage; }
    CSoundSystem* SoundSystem() override { return nullptr; }
    CImageFileSet* ImageSet() override { return imageSet; }
    int NormalCursor() const override { return cursor; }
    void SetNormalCursor(int id) override { cursor = id; }
    bool IsRightClickMenu() const override { return rightClick; }
    void SetRightClickMenu(bool on) override { rightClick = on; }
    void FlushEngineInput() override { ++engineFlushes; }
    void PostMouseMove(Point point) override { mouseMoves.push_back(point); }

    std::vector<Rect> repaints;
    CScreen* stage = nullptr;
    CImageFileSet* imageSet = nullptr;
    int cursor = 0;
    bool rightClick = true;
    int engineFlushes = 0;
    std::vector<Point> mouseMoves;
};
