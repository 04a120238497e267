# The scenario loader and a bounded run of the interpreter.
tm_fuzz_target(scenario LIBS tm_scenario tm_tools_scenario tm_tools_testgame tm_app)
