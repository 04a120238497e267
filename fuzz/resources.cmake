# Readers of packs and of the save file.
tm_fuzz_target(plain_pack LIBS tm_resources tm_tools_packs)
tm_fuzz_target(mpx_pack LIBS tm_resources tm_tools_packs)
tm_fuzz_target(save_file LIBS tm_scenario_data tm_tools_packs)
