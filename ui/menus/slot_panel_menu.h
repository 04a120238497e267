#pragma once
// What the save and the load screens share: pages of ten save-slot panels
// (thumbnail, date, text lines, the newest-save label), the page buttons,
// back, and the yes/no confirmation over the chosen slot. The two screens
// differ in their pictures, their slot count and what yes does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/layer/sys_menu.h"

class CSysMenuManager;

// A slot's second info line cut into display lines of at most 26 bytes: a
// line ends at a newline 1 to 25 bytes ahead (which is skipped), never
// between the two bytes of a Shift-JIS character, and at the text's end.
std::vector<std::string> SplitSlotText(std::string_view text, size_t lines);

class CSlotPanelMenu : public CSysMenu {
public:
    enum : int {
        BUTTON_PAGE1 = 10,
        BUTTON_BACK = 15,
        BUTTON_QUICK_PAGE = 16,
        BUTTON_YES = 17,
        BUTTON_NO = 18,
        BUTTON_IDS = 19,
    };
    enum : int32_t { MODE_CLOSED = 0, MODE_LIST = 1, MODE_CONFIRM = 2 };
    static constexpr int SLOTS_PER_PAGE = 10;

    // slots: 50 for the save screen, 60 for the load screen (a sixth page).
    CSlotPanelMenu(CUiWindow& window, CSysMenuManager& manager, int slots);

    bool Open() override;
    void OnOpening() override;
    void OnClosed() override;
    int MapHit(int button) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    void OnMouseWheel(unsigned flags, int delta, Point point) override;
    void OnEscKeyDown(int key) override;
    void OnPageUpKeyDown(int key) override;
    void OnPageDownKeyDown(int key) override;
    void OnPageUpKeyUp(int key) override;
    void OnPageDownKeyUp(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override;
    void DrawButtonHover(int button, bool flush) override;
    void DrawButtonPressed(int button, bool flush) override;

    int32_t Mode() const { return m_nMode; }
    int32_t Page() const { return m_nPage; }
    int32_t Selected() const { return m_nSelected; }
    int32_t Newest() const { return m_nNewest; }
    bool IsUsed(int slot) const { return slot >= 0 && slot < m_nSlots && m_bUsed[size_t(slot)] != 0; }

protected:
    enum : int {
        LAYER_DISPLAY = 0,
        LAYER_BACK = 1,
        LAYER_PARTS = 2,
        LAYER_THUMBS = 3,
        LAYER_WORK = 4,
        LAYER_GAME = 5,
        LAYER_NEXT = 6,
        LAYER_STAGE = 7,
        LAYER_DIALOG = 8,
        LAYER_OVERWRITE = 9,
        LAYER_BEFORE = 10,
    };

    // The screen's own pictures, its confirmation image for a slot, and its
    // answer to yes.
    virtual const char* BackgroundImage() const = 0;
    virtual const char* DialogImage() const = 0;
    virtual const char* OverwriteImage() const { return nullptr; }
    // The confirmation's picture for a slot: the dialog or the overwrite layer.
    virtual int DialogLayer(int slot) const = 0;
    virtual void OnYes() = 0;
    // The save screen takes empty slots and shows them as what a save would
    // hold now; the load screen's empty slots cannot be chosen.
    virtual bool AcceptsEmptySlots() const { return false; }

    int Pages() const { return m_nSlots / SLOTS_PER_PAGE; }
    int PageButton(int page) const { return page == 5 ? BUTTON_QUICK_PAGE : BUTTON_PAGE1 + page; }
    // The list again, as it was before the confirmation.
    void ReturnToList();
    // Redraws a shown slot's panel in the work layer and copies it into the
    // picture the list comes back to.
    void RefreshPanel(int slot);
    void SetUsed(int slot) { m_bUsed[size_t(slot)] = 1; }

    CSysMenuManager& m_manager;
    int32_t m_nMode = MODE_CLOSED;
    int32_t m_nPage = 0;
    int32_t m_nSelected = -1;
    int32_t m_nNewest = -1;

private:
    void LoadLayers();
    void FillNavigation();
    void BuildPanels();
    void DrawSlot(int slot);
    void ComposeButtons();
    void ComposePreview();
    void ComposePage(int layer);
    void ChoosePage(int button);
    void ChooseSlot(int position);
    // The date and the three text lines of a slot (-1: now), drawn at a place.
    void DrawSlotTexts(int layer, int slot, int dateX, int dateY, int textX, int textY);
    void DrawShadowText(int layer, int x, int y, const char* text);
    // False when the button shows no look now.
    bool DrawLook(int button, int look);
    bool IsPageButton(int button) const;
    int PageOfButton(int button) const;
    int NextPageButton(int step) const;
    LayerBlitRec PanelRec(int position) const;

    int m_nSlots;
    std::vector<uint8_t> m_bUsed;
    int32_t m_nPanelWidth = 0;
    int32_t m_nPanelHeight = 0;
    LayerBlitRec m_Looks[BUTTON_IDS][3] = {};
    LayerBlitRec m_recPreview = {};
};
