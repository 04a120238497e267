#pragma once
// The real window's picture: the 800x600 frame as last presented, the part of
// it not yet shown, and the way it reaches the window. A window with an
// accelerated renderer gets every frame through it. A plain window (no OpenGL,
// or one that draws on the CPU) gets only the changed rectangle, written into
// its own surface, while it is 800x600; scaled (full screen) it goes through
// the software renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class SdlPicture {
public:
    SdlPicture();
    ~SdlPicture();
    SdlPicture(const SdlPicture&) = delete;
    SdlPicture& operator=(const SdlPicture&) = delete;

    // Shows on the window from now on, through the given accelerated renderer (which it then
    // owns) or, without one, as a plain window. False when nothing can show there (Error()).
    bool Attach(SDL_Window* window, SDL_Renderer* accelerated);
    // Lets go of the window before it is destroyed.
    void Detach();
    const std::string& Error() const { return m_error; }

    // Copies the rectangle of a B, G, R, X picture into the frame and adds it to what is to show.
    void Put(const uint32_t* pixels, const Rect& rect);
    bool IsPending() const { return m_pending; }
    // Shows what was put since the last showing, or the whole picture (the window was exposed,
    // resized or switched). False without a window.
    bool Show(bool whole);

    // From the 800x600 picture to the window's pixels: scale, then the picture's offset.
    void Mapping(float& scaleX, float& scaleY, int& offsetX, int& offsetY) const;

    const std::vector<uint32_t>& Frame() const { return m_frame; }

private:
    bool FitsUnscaled() const;
    bool MakeRenderer(SDL_Renderer* renderer);
    void DropRenderer();
    void ShowOnSurface(bool whole);
    void ShowThroughRenderer(bool whole);

    std::vector<uint32_t> m_frame;
    SDL_Surface* m_source = nullptr;  // a view of m_frame
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_plain = false;
    // The rectangle put since the last showing.
    Rect m_dirty;
    bool m_pending = false;
    // The window has not shown the whole frame since it was attached.
    bool m_fresh = false;
    std::string m_error;
};

}  // namespace platform
