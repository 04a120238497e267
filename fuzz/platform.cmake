# Readers of game files in the platform layer: cursor and icon files, and the setup file.
tm_fuzz_target(cursor_file LIBS tm_platform tm_tools_cursors)
tm_fuzz_target(setup_file LIBS tm_platform)
