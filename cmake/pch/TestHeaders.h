// The test programs' common headers: the program's own set and the test framework.
#pragma once

#include "ProgramHeaders.h"

#include <gtest/gtest.h>
