#pragma once
// A core header reaching into the windows: the layering check refuses it.
#include "gui/app/main_window.h"
