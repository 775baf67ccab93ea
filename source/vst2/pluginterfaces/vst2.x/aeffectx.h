#pragma once

// fst declares everything in one header; aeffect.h includes it with the layout JUCE expects.
#include "aeffect.h"
