#pragma once
#include <cstddef>

// Front-to-back word copy and fill; the areas must not overlap.
void FastCopy(void* destination, const void* source, size_t count);
void FastZero(void* destination, size_t count);
