# Readers of game files in the platform layer: cursor and icon files, and the setup file.
tm_fuzz_target(cursor_file LIBS tm_platform tm_tools_cursors)
tm_fuzz_target(setup_file LIBS tm_platform)
# The libraries are built without coverage instrumentation; the readers' own
# sources go into the fuzz binaries so libFuzzer sees their branches.
if(TM_FUZZ)
  target_sources(fuzz_cursor_file PRIVATE ${PROJECT_SOURCE_DIR}/platform/cursor_file.cpp)
  target_sources(fuzz_setup_file PRIVATE ${PROJECT_SOURCE_DIR}/platform/profile.cpp)
endif()
