#pragma once
// The system's one yes/no dialog over the picture (the quit question, the
// return to the title, the quick-load question, the scenario's question) and
// the quick-save notice, which takes no input and answers yes by itself after
// two seconds. The answer reaches the caller's callback when the dialog closes.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/layer/sys_menu.h"

class CSysMenuManager;

enum : int32_t {
    CONFIRM_QUESTION = 0,
    CONFIRM_QUIT = 1,
    CONFIRM_TITLE = 2,
    CONFIRM_QUICK_SAVE_NOTICE = 3,
    CONFIRM_QUICK_LOAD = 4,
    CONFIRM_MODE_COUNT = 5,
};

// Receives 1 for yes, 0 for no.
using ConfirmCallback = std::function<void(int answer)>;

class CConfirmMenu : public CSysMenu {
public:
    static constexpr uint32_t NOTICE_MS = 2000;

    CConfirmMenu(CUiWindow& window, CSysMenuManager& manager);

    // Opens in the mode the manager set; false, with nothing shown and no
    // answer to come, for a mode outside the table or a missing picture.
    bool OpenConfirm(const char* text, ConfirmCallback callback);

    void OnOpening() override;
    void OnRunning() override;
    uint32_t UpdateWaitMs(uint32_t now) const override;
    void OnClosed() override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    void OnEscKeyDown(int key) override;
    void OnEnterKeyDown(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override;
    void DrawButtonHover(int button, bool flush) override;
    void DrawButtonPressed(int button, bool flush) override;

    int32_t Answer() const { return m_nAnswer; }
    const std::string& Text() const { return m_szText; }

private:
    bool IsNotice() const { return m_nVariant == CONFIRM_QUICK_SAVE_NOTICE; }
    bool MakeLayers();
    void DrawLook(int button, int look, bool flush);

    CSysMenuManager& m_manager;
    std::string m_szText;
    ConfirmCallback m_callback;
    int32_t m_nAnswer = -1;
    // The notice answers on the window's thread at the first pass after this time.
    uint32_t m_dwNoticeDue = 0;
    ButtonImageRec m_buttons[2] = {};
};
