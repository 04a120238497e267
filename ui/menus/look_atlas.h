#pragma once
// The size of the work layer a menu composes its buttons' looks into: one row
// per button, its looks side by side, as ComposeButtonImages lays them out.
// Taken from the cells themselves, so larger looks are never cut off.
#include "ui/layer/layer_records.h"

class CSurface;

LayerSize LookAtlasSize(const CSurface* sheet, const ButtonImageRec* buttons, int count);
