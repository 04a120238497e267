#pragma once
// The choice popup: the popup base with its button sheet and items,
// kept as the scenario's popup commands set them. It is never shown.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/message/msg_choice.h"
#include "ui/popup/nuv_wnd.h"

class CSelectWnd : public CNUVWnd {
public:
    explicit CSelectWnd(CUiWindow& window);
    ~CSelectWnd() override;

    // False, with no sheet and cell size 0, when the image cannot be read.
    bool SetButtonSheet(const std::string& name, uint8_t cellSize);
    // Items 32 and above are ignored.
    void AddItem(int item, uint8_t row, int32_t x, int32_t y);

    const CSurface* ButtonSheet() const { return m_pButtonSheet.get(); }
    uint8_t CellSize() const { return m_nCellSize; }
    const SelectItem& Item(int i) const { return m_Items[size_t(i)]; }

private:
    std::array<SelectItem, SELECT_ITEM_COUNT> m_Items{};
    std::unique_ptr<CSurface> m_pButtonSheet;
    uint8_t m_nCellSize = 0;
};
