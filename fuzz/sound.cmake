# Readers of sound data: the ADPCM decoders, whole sound files as the sound
# system loads them (RIFF WAVE, with Ogg Vorbis tried first), Ogg Vorbis over
# memory, and wave-music entries as the music player streams them.
tm_fuzz_target(adpcm LIBS tm_platform tm_tools_sounds)
tm_fuzz_target(riff_wave LIBS tm_sound tm_tools_sounds)
tm_fuzz_target(ogg_mem LIBS tm_sound tm_tools_sounds)
tm_fuzz_target(bgm_track LIBS tm_sound tm_tools_sounds)
