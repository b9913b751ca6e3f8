/*
 * Keeps the link tables as global copies, each replaced whole by its setter, so later edits to the
 * caller's table have no effect.
 */
#include "weapons/weapon_links.h"

WpFlightLink gWpFlight;
WpEffectLinks gWpEffects;
WpSoundLinks gWpSounds;

// Passing null clears every entry, which WP_CALL then skips.
void wpSetFlightLink(const WpFlightLink* link) { gWpFlight = link ? *link : WpFlightLink{}; }
void wpSetEffectLinks(const WpEffectLinks* links) { gWpEffects = links ? *links : WpEffectLinks{}; }
void wpSetSoundLinks(const WpSoundLinks* links) { gWpSounds = links ? *links : WpSoundLinks{}; }
WpStepLinks gWpSteps;
void wpSetStepLinks(const WpStepLinks* links) { gWpSteps = links ? *links : WpStepLinks{}; }
