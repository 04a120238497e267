#pragma once
// The two globals of text layout (the language and the fixed-advance switch)
// set for one test and put back, for tests that do not run the whole program.
#include "core/game_app.h"

class TextGlobals {
public:
    explicit TextGlobals(int language = 0, int fixedAdvance = 0)
        : m_nLanguage(theLanguage), m_nFixed(theFixedAdvance) {
        theLanguage = language;
        theFixedAdvance = fixedAdvance;
    }
    ~TextGlobals() {
        theLanguage = m_nLanguage;
        theFixedAdvance = m_nFixed;
    }
    TextGlobals(const TextGlobals&) = delete;
    TextGlobals& operator=(const TextGlobals&) = delete;

private:
    int m_nLanguage, m_nFixed;
};
