# Readers of image files and the drawing-log blob.
tm_fuzz_target(image_kkp LIBS tm_graphics tm_tools_images)
tm_fuzz_target(image_png LIBS tm_graphics tm_tools_images)
tm_fuzz_target(image_kkd LIBS tm_graphics tm_tools_images)
tm_fuzz_target(draw_op_blob LIBS tm_graphics)
tm_fuzz_target(stage_text_stream LIBS tm_graphics)
tm_fuzz_target(rule_mask LIBS tm_graphics tm_tools_masks)
