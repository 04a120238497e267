# The demo's frame animation: a bar sweeping over a dusk sky, with the sound
# effect of slot 1 as it starts, shown in the epilogue.
tm_demo_step(anims
  COMMAND tm_make_kan ${TM_DEMO_STAGING}/KKD/DUSK.Kan 12 1
  DEPENDS tm_make_kan)
