# The demo's pictures, drawn from their recipes into the image set's staging folder.
tm_demo_step(images
  COMMAND tm_make_images ${TM_DEMO_SOURCE}/images/pictures.txt ${TM_DEMO_STAGING}/KKD
  DEPENDS tm_make_images ${TM_DEMO_SOURCE}/images/pictures.txt)
