# The demo's scenarios, assembled from their text form into the scenario set's
# staging folder (start.txt becomes START.isf).
file(GLOB tm_demo_scenarios CONFIGURE_DEPENDS ${TM_DEMO_SOURCE}/scenario/*.txt)
list(SORT tm_demo_scenarios)
tm_demo_step(scenarios
  COMMAND tm_scenario_asm -o ${TM_DEMO_STAGING}/ISF ${tm_demo_scenarios}
  DEPENDS tm_scenario_asm ${tm_demo_scenarios})
