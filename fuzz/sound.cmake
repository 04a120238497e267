# Readers of sound data: the ADPCM decoders, the RIFF WAVE reader, the Ogg Vorbis
# reader over memory.
tm_fuzz_target(adpcm LIBS tm_platform tm_tools_sounds)
