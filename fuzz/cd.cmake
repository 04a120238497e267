# The CUE sheets that name a CD image for the CD music.
tm_fuzz_target(cue_sheet LIBS tm_platform tm_tools_cd)
