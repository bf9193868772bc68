#include "core/scriptModuleSettings.h"

scriptModuleSettings scriptModule;
