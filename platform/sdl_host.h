#pragma once
// The real window: SDL2 video with an 800x600 logical picture, letterboxed in
// desktop full screen, message boxes parented to it.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/event_host.h"
#include "platform/sdl_picture.h"

namespace platform {

class SdlHost : public EventHost {
public:
    SdlHost();
    ~SdlHost() override;
    // False when no display can be opened; the reason is in Error().
    bool Init();
    const std::string& Error() const { return m_error; }

    bool CreateWindow(const std::string& title, bool fullScreen, int x, int y) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return m_window != nullptr; }
    void SetFullScreen(bool full) override;
    bool IsFullScreen() const override { return m_fullScreen; }
    void SetWindowPosition(int x, int y) override;
    void GetWindowPosition(int& x, int& y) const override;
    void Minimize() override;
    void Restore() override;
    bool IsMinimized() const override;
    bool IsVisible() const override;
    void Raise() override;
    void SetIcon(const CursorImage& image) override;
    void Present(const uint32_t* pixels, const Rect& rect) override;
    void ShowPresents() override;

    void WarpCursor(int x, int y) override;
    void ClipCursor(const Rect* clientRect) override;
    void CaptureMouse(bool on) override;

    uint32_t CreateSystemCursor(SystemCursor kind) override;
    uint32_t CreateCursor(const CursorImage& image) override;
    void FreeCursor(uint32_t handle) override;
    void SetCursor(uint32_t handle) override;

    std::optional<MessageBoxAnswer> ShowMessageBox(const std::string& text, const std::string& caption,
                                                   MessageBoxButtons buttons, MessageBoxIcon icon) override;
    DisplayInfo GetDisplayInfo() const override;
    AudioDevice* GetAudioDevice() override;

    // The picture as last presented (what a screenshot of the window should show).
    const std::vector<uint32_t>& Frame() const { return m_picture.Frame(); }
    // Presents gathered and not yet shown; frames shown so far.
    bool IsFramePending() const;
    uint64_t FramesShown() const;

protected:
    bool ReadEvent(HostEvent& event, int timeoutMs) override;
    void OnPosted() override;

private:
    struct Impl;
    bool Translate(const void* sdlEvent, HostEvent& event);
    // A posted event or one SDL has queued, without waiting.
    bool TakeQueued(HostEvent& event);
    // Shows the gathered presents when the next display frame is due.
    void ShowDueFrame();
    int MsUntilFrameDue() const;
    // Shows what was presented since the last frame, or the whole picture again.
    void Draw(bool whole);
    // SDL's own box: where ours cannot open.
    std::optional<MessageBoxAnswer> ShowSdlMessageBox(const std::string& text, const std::string& caption,
                                                      MessageBoxButtons buttons, MessageBoxIcon icon);

    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<AudioDevice> m_audio;
    void* m_window = nullptr;
    SdlPicture m_picture;
    std::string m_error;
    bool m_fullScreen = false;
    bool m_inMessageBox = false;
    bool m_sdlReady = false;
};

}  // namespace platform
