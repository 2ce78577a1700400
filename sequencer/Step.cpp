/*
 * Resets a step's value to its stored default, nothing else.
 */
#include "Step.h"

void Step::clear() noexcept { value = defaultValue; }
