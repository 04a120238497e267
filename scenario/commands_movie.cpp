#include "scenario/commands_movie.h"

#include "core/game_app.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "sound/movie_player.h"

void CMovieCommands::Register(CDispatchTable& table) { table.Bind<&CMovieCommands::CmdPlayMovie>(0xf3, *this); }

bool CMovieCommands::CmdPlayMovie() {
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    std::string name = m_e.FetchName();
    // Only a name without a dot gets the extension: "OP" becomes "OP.AVI", while "OP.MPG" stays as
    // it is.
    if (name.find('.') == std::string::npos) name += ".AVI";
    const std::string path = theApp.m_strDataDir + name;
    CMoviePlayer* movie = m_e.m_pWindow ? m_e.m_pWindow->MoviePlayer() : nullptr;
    // The operands are read by now, so a disabled movie is skipped with the script already past
    // them.
    if (!theApp.m_bMovieEnabled || !movie) {
        m_e.Resume();
        return true;
    }
    movie->SetRect(x, y, width, height);
    if (!movie->Open(ResolveGamePath(path))) {
        m_e.m_pWindow->ShowMessage(MSG_MOVIE_INIT_FAILED, MB_OK);
        m_e.Resume();
        return true;
    }
    movie->SetVolume(theApp.m_bMusicOn ? theApp.m_nBgmVolume : 0);
    if (!movie->Play()) {
        m_e.m_pWindow->ShowMessage(MoviePlayFailedMessage(path), MB_OK);
        m_e.Resume();
        return true;
    }
    m_e.m_pWindow->ShowCursorNow(-2);
    return true;
}
