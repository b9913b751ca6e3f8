// A small library for the loading tests; built twice under two names.
extern "C" int tvModuleValue() { return MODULE_VALUE; }
