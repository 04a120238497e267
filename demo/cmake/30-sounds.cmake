# The demo's sounds, made by our own writers into the sets' staging folders:
# looping music (WMSC/BGM01.ogg), a sound effect (SE/SE01.wav), the menu sounds
# (SE/TITLE01.wav to TITLE03.wav) and two voices (VOICE/V0001.wav in IMA ADPCM,
# VOICE/V0002.ogg).
tm_demo_step(sounds
  COMMAND tm_make_sounds ${TM_DEMO_STAGING}
  DEPENDS tm_make_sounds)
