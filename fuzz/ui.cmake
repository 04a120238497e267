# The message text stream, in each of its three forms.
tm_fuzz_target(message_text LIBS tm_ui tm_tools_scenario)
