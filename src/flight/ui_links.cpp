/*
 * Holds one static set of links, all null until set.
 */
#include "flight/ui_links.h"

namespace {
FcUiLinks gUiLinks;
}  // namespace

void fcSetUiLinks(const FcUiLinks* links) { gUiLinks = links ? *links : FcUiLinks{}; }

const FcUiLinks& fcUiLinks() { return gUiLinks; }
