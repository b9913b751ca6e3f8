/*
 * Holds the import table, whose pointer is null until aiSetImports runs.
 */
#include "ai/ai_imports.h"

AiImports gAiImports;

void aiSetImports(const AiImports* imports) { gAiImports = *imports; }
