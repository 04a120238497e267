# The frame-animation reader: its two frame decoders, and the player over a whole file.
tm_fuzz_target(kan_frame LIBS tm_graphics tm_tools_anims)
tm_fuzz_target(kan_player LIBS tm_graphics tm_tools_anims)
