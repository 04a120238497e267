/*
 * Builds every command group around one CScenarioEngine and has each bind its opcodes in one
 * dispatch table. The constructor hands the engine to the groups first; Register can then pass
 * them the table. CCalcCommands gives the table *this with each handler, so the struct should stay
 * where it is while the table is in use.
 */
#pragma once
// The engine's command groups. Each holds its handlers and their state and
// binds exactly the opcodes it runs; the engine owns one of each.
#include "scenario/commands_calc.h"
#include "scenario/commands_cursor.h"
#include "scenario/commands_external.h"
#include "scenario/commands_flow.h"
#include "scenario/commands_global.h"
#include "scenario/commands_menu.h"
#include "scenario/commands_message.h"
#include "scenario/commands_movie.h"
#include "scenario/commands_popup.h"
#include "scenario/commands_save.h"
#include "scenario/commands_system.h"
#include "scenario/commands_sound.h"
#include "scenario/commands_stage.h"
#include "scenario/commands_system_values.h"
#include "scenario/commands_wait.h"

struct CCommandGroups {
    // Members are built in the order they are declared below, whatever the order of this list, so
    // keep the two alike when adding a group.
    explicit CCommandGroups(CScenarioEngine& engine)
        : flow(engine), calc(engine), global(engine), systemValues(engine), waits(engine), external(engine),
          sound(engine), stage(engine), movie(engine), cursor(engine), message(engine), menu(engine), popup(engine),
          save(engine), system(engine) {}

    // A group that is constructed but not registered here leaves its opcodes unbound.
    void Register(CDispatchTable& table) {
        flow.Register(table);
        calc.Register(table);
        global.Register(table);
        systemValues.Register(table);
        waits.Register(table);
        external.Register(table);
        // Sound and stage split their opcodes over several calls, and each call is needed to bind
        // its share.
        sound.RegisterMusicCommands(table);
        sound.RegisterEffectCommands(table);
        sound.RegisterVoiceCommands(table);
        stage.RegisterSlotCommands(table);
        stage.RegisterTransitionCommands(table);
        stage.RegisterTextCommands(table);
        stage.RegisterAnimCommands(table);
        stage.RegisterScrollCommands(table);
        movie.Register(table);
        cursor.Register(table);
        message.Register(table);
        menu.Register(table);
        popup.Register(table);
        save.Register(table);
        system.Register(table);
    }

    CFlowCommands flow;
    CCalcCommands calc;
    CGlobalCommands global;
    CSystemValueCommands systemValues;
    CWaitCommands waits;
    CExternalCommands external;
    CSoundCommands sound;
    CStageCommands stage;
    CMovieCommands movie;
    CCursorCommands cursor;
    CMessageCommands message;
    CMenuCommands menu;
    CPopupCommands popup;
    CSaveCommands save;
    CSystemCommands system;
};
