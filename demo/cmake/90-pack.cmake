# Packs every staged set into the game folder, so the demo reads its files
# through both pack formats and a folder part. Runs after every other step and
# again whenever one of them ran.
get_property(tm_pack_after GLOBAL PROPERTY TM_DEMO_STEPS)
set(tm_pack_stamps)
foreach(step IN LISTS tm_pack_after)
  string(REGEX REPLACE "^demo_" "" step_name ${step})
  list(APPEND tm_pack_stamps ${CMAKE_CURRENT_BINARY_DIR}/${step_name}.stamp)
endforeach()
tm_demo_step(pack
  COMMAND tm_pack demo ${TM_DEMO_STAGING} ${TM_DEMO_DIR}
  DEPENDS tm_pack ${tm_pack_after} ${tm_pack_stamps})
