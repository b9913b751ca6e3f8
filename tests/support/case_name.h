// Test-case names for parameterised tests, from a case's description.
#pragma once
#include <cctype>
#include <string>

// The description with every character that may not stand in a test name
// replaced by '_'.
inline std::string caseName(const char* what) {
  std::string name = what;
  for (char& c : name)
    if (!isalnum((unsigned char)c)) c = '_';
  return name;
}
