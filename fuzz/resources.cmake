# Readers of packs and of the save file.
tm_fuzz_target(plain_pack LIBS tm_resources tm_tools_packs)
tm_fuzz_target(mpx_pack LIBS tm_resources tm_tools_packs)
tm_fuzz_target(save_file LIBS tm_state tm_tools_packs)
# The journal target gives each input its right CRC-32 itself.
find_package(ZLIB REQUIRED)
tm_fuzz_target(save_journal LIBS tm_resources tm_tools_packs tm_tools_testgame ZLIB::ZLIB)
tm_fuzz_target(save_slot LIBS tm_resources tm_state tm_graphics)
