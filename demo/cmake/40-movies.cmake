# The demo's movie, made by our own writer into the game folder (the data
# folder): 2 seconds of coloured pictures with a tone, shown in the epilogue.
tm_demo_step(movies
  COMMAND tm_make_movie ${TM_DEMO_DIR}/op.avi 20 10 320 240
  DEPENDS tm_make_movie
  OUTPUT ${TM_DEMO_DIR}/op.avi)
