# The message text stream, in each of its three forms.
tm_fuzz_target(message_text LIBS tm_ui tm_tools_scenario)
# A message window printing any stream, shown or not, in its modes.
tm_fuzz_target(msg_window LIBS tm_ui tm_tools_images tm_tools_testgame tm_tools_scenario)
