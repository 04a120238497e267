/*
 * Holds the frame in memory as the master copy and brings it to a window by one of two routes. Put
 * copies pixels in and grows one dirty rectangle; Show picks the route, sends that rectangle or
 * the whole frame, and clears the pending state. Because the frame outlives windows and renderers,
 * one attached later can be filled from it. Attach has to succeed before Show can do anything, and
 * Detach has to run while the window still exists.
 */
#include "platform/sdl_picture.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

constexpr int WIDTH = Host::WIDTH;
constexpr int HEIGHT = Host::HEIGHT;
constexpr SDL_Rect WHOLE{0, 0, WIDTH, HEIGHT};

}  // namespace

SdlPicture::SdlPicture() : m_frame(size_t(WIDTH) * HEIGHT, 0) {}

// m_source only borrows the pixels of m_frame, so it is freed here, before the vector itself is
// destroyed.
SdlPicture::~SdlPicture() {
    Detach();
    if (m_source) SDL_FreeSurface(m_source);
}

bool SdlPicture::Attach(SDL_Window* window, SDL_Renderer* accelerated) {
    Detach();
    m_plain = !accelerated;
    // When this fails, MakeRenderer has already destroyed the renderer it was given, so the caller
    // must not use it again.
    if (accelerated && !MakeRenderer(accelerated)) return false;
    // A plain window that cannot give its surface has no way to show anything.
    if (m_plain && !SDL_GetWindowSurface(window)) {
        m_error = SDL_GetError();
        return false;
    }
    m_window = window;
    m_fresh = true;
    return true;
}

void SdlPicture::Detach() {
    DropRenderer();
    m_window = nullptr;
    m_pending = false;
}

void SdlPicture::Put(const uint32_t* pixels, const Rect& rect) {
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, WIDTH), bottom = std::min(rect.bottom, HEIGHT);
    if (left >= right || top >= bottom) return;
    // The source is a whole picture with rows of WIDTH pixels, not a cut-out, so both sides use
    // the same index: x 10 in row 2 is element 1610.
    for (int y = top; y < bottom; ++y)
        std::copy(pixels + size_t(y) * WIDTH + left, pixels + size_t(y) * WIDTH + right,
                  m_frame.begin() + ptrdiff_t(size_t(y) * WIDTH + left));
    // Without a window the frame is still updated; only the dirty rectangle is skipped, since the
    // first Show after Attach sends everything.
    if (!m_window) return;
    const Rect r{left, top, right, bottom};
    // One bounding box covers all puts since the last showing: 0,0-10,10 followed by 50,50-60,60
    // gives 0,0-60,60, with the unchanged area between them.
    m_dirty = m_pending ? Rect{std::min(m_dirty.left, r.left), std::min(m_dirty.top, r.top),
                               std::max(m_dirty.right, r.right), std::max(m_dirty.bottom, r.bottom)}
                        : r;
    m_pending = true;
}

bool SdlPicture::Show(bool whole) {
    if (!m_window) return false;
    whole = whole || m_fresh;
    if (m_plain && FitsUnscaled()) {
        if (m_renderer) {
            // Back from a scaled picture: the surface holds the renderer's last frame.
            DropRenderer();
            whole = true;
        }
        ShowOnSurface(whole);
    } else {
        // A plain window scaled (full screen) takes the software renderer; the new texture gets the whole frame.
        if (!m_renderer && !MakeRenderer(SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE))) return false;
        ShowThroughRenderer(whole);
    }
    m_pending = false;
    m_fresh = false;
    return true;
}

void SdlPicture::Mapping(float& scaleX, float& scaleY, int& offsetX, int& offsetY) const {
    scaleX = scaleY = 1;
    offsetX = offsetY = 0;
    if (!m_renderer) return;
    SDL_Rect view{};
    SDL_RenderGetScale(m_renderer, &scaleX, &scaleY);
    SDL_RenderGetViewport(m_renderer, &view);
    offsetX = view.x;
    offsetY = view.y;
}

bool SdlPicture::FitsUnscaled() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(m_window, &w, &h);
    return w == WIDTH && h == HEIGHT;
}

bool SdlPicture::MakeRenderer(SDL_Renderer* renderer) {
    if (!renderer) {
        m_error = SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(renderer, WIDTH, HEIGHT);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
    if (!texture) {
        m_error = SDL_GetError();
        SDL_DestroyRenderer(renderer);
        return false;
    }
    SDL_UpdateTexture(texture, nullptr, m_frame.data(), WIDTH * 4);
    m_renderer = renderer;
    m_texture = texture;
    return true;
}

void SdlPicture::DropRenderer() {
    // Destroying a renderer also frees its textures, so the texture has to go first or it would be
    // freed twice.
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
}

void SdlPicture::ShowOnSurface(bool whole) {
    // The surface keeps what was shown before: only the changed rectangle is copied and sent.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    // This pixel format has no alpha, so the blit copies colours unblended whatever the top byte
    // of a pixel holds.
    if (!m_source)
        m_source = SDL_CreateRGBSurfaceWithFormatFrom(m_frame.data(), WIDTH, HEIGHT, 32, WIDTH * 4,
                                                      SDL_PIXELFORMAT_RGB888);
    if (!surface || !m_source || (!whole && !m_pending)) return;
    const SDL_Rect r = whole ? WHOLE
                             : SDL_Rect{m_dirty.left, m_dirty.top, m_dirty.right - m_dirty.left,
                                        m_dirty.bottom - m_dirty.top};
    SDL_Rect to = r;
    SDL_BlitSurface(m_source, &r, surface, &to);
    SDL_UpdateWindowSurfaceRects(m_window, &r, 1);
}

void SdlPicture::ShowThroughRenderer(bool whole) {
    if (whole) {
        SDL_UpdateTexture(m_texture, nullptr, m_frame.data(), WIDTH * 4);
    } else if (m_pending) {
        // Only what changed since the last frame goes to the texture.
        const SDL_Rect r{m_dirty.left, m_dirty.top, m_dirty.right - m_dirty.left, m_dirty.bottom - m_dirty.top};
        // SDL wants the address of the rectangle's first pixel, while the pitch stays that of a
        // full frame row, 3200 bytes.
        SDL_UpdateTexture(m_texture, &r, m_frame.data() + size_t(r.y) * WIDTH + size_t(r.x), WIDTH * 4);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
}

}  // namespace platform
