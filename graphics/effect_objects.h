#pragma once
// The transitions built as effect objects: the staggered stripe wipe, the splits
// (the new picture's halves slide in from two edges) and the slides (the old
// picture's halves slide out). They work on the whole shown slot and draw while
// the message windows stay composed over it.
#include <cstdint>
#include <memory>

#include "graphics/rect.h"

class CScreen;
class CSurface;

class CEffect {
public:
    virtual ~CEffect() = default;
    virtual bool Setup() = 0;
    virtual void Release() = 0;
    // Adds the milliseconds since the last drawn frame; true when there is something to draw.
    virtual bool Update(uint32_t elapsed) = 0;
    // Draws the changed parts into the target and presents them.
    virtual void Draw() = 0;
    bool IsDone() const { return m_bDone != 0; }

protected:
    uint8_t m_bDone = 0;
};

struct StripeWipeDesc {
    CScreen* stage;
    const CSurface* source;
    CSurface* target;
    int32_t duration;
    int32_t thickness;
    int32_t stagger;
    int32_t mode;
};

struct EffectDesc {
    CScreen* stage;
    int32_t duration;
    const CSurface* source;
    const CSurface* current;
    CSurface* target;
};

class CStripeWipe final : public CEffect {
public:
    explicit CStripeWipe(const StripeWipeDesc& desc) : m_Desc(desc) {}
    bool Setup() override;
    void Release() override {}
    bool Update(uint32_t elapsed) override;
    void Draw() override;

private:
    StripeWipeDesc m_Desc;
    int32_t m_nLines = 0, m_nStrips = 1;
    int64_t m_nStripTime = 0, m_nStep = 0;
    bool m_bForward = true;
    int64_t m_t = 0, m_tPrev = 0;
    bool m_bDirty = false;
};

// One rectangle of a picture copied to a point of the target.
struct EffectPiece {
    Point from, to;
    int32_t w = 0, h = 0;
    bool shown = false;
};

class CSplitEffect : public CEffect {
public:
    CSplitEffect(const EffectDesc& desc, bool vertical) : m_Desc(desc), m_bVertical(vertical) {}
    bool Setup() override;
    void Release() override {}
    bool Update(uint32_t elapsed) override;
    void Draw() override;

private:
    EffectDesc m_Desc;
    bool m_bVertical;
    int64_t m_t = 0;
    bool m_bDirty = false;
    EffectPiece m_Pieces[2];
};

class CSplitEffectH final : public CSplitEffect {
public:
    explicit CSplitEffectH(const EffectDesc& desc) : CSplitEffect(desc, false) {}
};

class CSplitEffectV final : public CSplitEffect {
public:
    explicit CSplitEffectV(const EffectDesc& desc) : CSplitEffect(desc, true) {}
};

class CSlideEffect : public CEffect {
public:
    CSlideEffect(const EffectDesc& desc, bool vertical) : m_Desc(desc), m_bVertical(vertical) {}
    ~CSlideEffect() override { Release(); }
    bool Setup() override;
    void Release() override;
    bool Update(uint32_t elapsed) override;
    void Draw() override;

private:
    EffectDesc m_Desc;
    bool m_bVertical;
    std::unique_ptr<CSurface> m_pSnapshot;
    int64_t m_t = 0;
    bool m_bDirty = false;
    EffectPiece m_Pieces[3];
};

class CSlideEffectH final : public CSlideEffect {
public:
    explicit CSlideEffectH(const EffectDesc& desc) : CSlideEffect(desc, false) {}
};

class CSlideEffectV final : public CSlideEffect {
public:
    explicit CSlideEffectV(const EffectDesc& desc) : CSlideEffect(desc, true) {}
};
