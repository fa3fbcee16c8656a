#pragma once

#include "a/core.h"
#include "b/rule.h"
