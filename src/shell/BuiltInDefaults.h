#pragma once

// The built-in values of the settings lie in instrument/, below the settings file's fuzz target
// that gives them too; the main window takes them by this name.
#include "instrument/BuiltInDefaults.h"
