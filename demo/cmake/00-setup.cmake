# The setup file (title, icon, help; no settings key, so the demo needs no
# installation), its help file, and the window icon drawn by our cursor writer.
tm_demo_step(setup
  COMMAND ${CMAKE_COMMAND} -E copy ${TM_DEMO_SOURCE}/setup/QUELB.SUF ${TM_DEMO_SOURCE}/setup/help.txt ${TM_DEMO_DIR}
  DEPENDS ${TM_DEMO_SOURCE}/setup/QUELB.SUF ${TM_DEMO_SOURCE}/setup/help.txt
  OUTPUT ${TM_DEMO_DIR}/QUELB.SUF)
tm_demo_step(icon
  COMMAND tm_make_cursor --icon ${TM_DEMO_DIR}/demo.ico
  DEPENDS tm_make_cursor
  OUTPUT ${TM_DEMO_DIR}/demo.ico)
