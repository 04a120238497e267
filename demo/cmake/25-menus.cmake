# The menus' pictures and hit masks, drawn at build time by tm_make_menu_images
# into the image set's staging folder.
tm_demo_step(menu_images
  COMMAND tm_make_menu_images ${TM_DEMO_STAGING}/KKD
  DEPENDS tm_make_menu_images)
