# The rule mask of the demo's rule-mask transition, in the data set.
tm_demo_step(rule_masks
  COMMAND tm_make_rule_mask ${TM_DEMO_STAGING}/DATA/RULE01.bin radial 200 150
  DEPENDS tm_make_rule_mask)
