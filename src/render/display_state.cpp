/*
 * Defines the shared screen state, which starts zeroed with each slot empty.
 */
#include "render/display_state.h"

DisplayState gDisplay;
