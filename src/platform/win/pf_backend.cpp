/*
 * Holds the one selected back end, never null, starting with the headless one.
 */
#include "platform/win/pf_backend.h"

#include "platform/win/pf_headless.h"

static const PfBackend* gBackend = &gPfHeadlessBackend;

void pfSetBackend(const PfBackend* backend) { gBackend = backend ? backend : &gPfHeadlessBackend; }

const PfBackend* pfGetBackend() { return gBackend; }
