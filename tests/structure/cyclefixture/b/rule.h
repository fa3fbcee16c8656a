#pragma once

#include "a/core.h"
#include "a/ui/window.h"
