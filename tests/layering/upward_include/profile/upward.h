#pragma once
// A core file that reaches up into the export: the layering check must refuse it.
#include "export/data_cell.h"
