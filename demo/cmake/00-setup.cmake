# The setup file (title, icon, help and the settings key the player's settings
# are kept in, so the demo is installed before it is played: scripts/play.sh
# does it), its help file, and the window icon drawn by our cursor writer.
tm_demo_step(setup
  COMMAND ${CMAKE_COMMAND} -E copy ${TM_DEMO_SOURCE}/setup/QUELB.SUF ${TM_DEMO_SOURCE}/setup/help.txt ${TM_DEMO_DIR}
  DEPENDS ${TM_DEMO_SOURCE}/setup/QUELB.SUF ${TM_DEMO_SOURCE}/setup/help.txt
  OUTPUT ${TM_DEMO_DIR}/QUELB.SUF)
tm_demo_step(icon
  COMMAND tm_make_cursor --icon ${TM_DEMO_DIR}/demo.ico
  DEPENDS tm_make_cursor
  OUTPUT ${TM_DEMO_DIR}/demo.ico)
