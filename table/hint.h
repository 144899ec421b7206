#pragma once
// The table's Hint: the advice of ai/hint_advice.h, shown on the table.
#include "ai/hint_advice.h"
