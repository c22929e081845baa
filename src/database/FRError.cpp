#include "database/FRError.h"
