#include "support/fakedialogs.h"
