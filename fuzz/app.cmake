# The main window's readers of game images.
tm_fuzz_target(choice_map LIBS tm_app tm_tools_images)
