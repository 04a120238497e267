#pragma once
// Desktop full screen for the SDL window. A window manager is asked for it, as
// SDL does; a bare X server has none to ask, so there the window itself goes
// borderless over the whole desktop and comes back.
struct SDL_Window;

namespace platform {

void SetDesktopFullScreen(SDL_Window* window, bool full, int windowWidth, int windowHeight);

}  // namespace platform
