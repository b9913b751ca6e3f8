// Protection of saved secrets for the current user: text is sealed with a
// per-user key kept in a file only its owner can read, and written as hex.
#pragma once

// The key file to use; null restores the default, "secret.key" in the
// user's private configuration folder. Tests point this into their own folder.
void pfSetSecretKeyFile(const char* path);

// Seals the text and writes it as lower-case hexadecimal (with a terminator)
// into out; 0 on success, -1 when the key cannot be had or out is too small.
int pfProtectText(const char* plain, char* out, int outSize);

// Opens hexadecimal text written by pfProtectText into out; 0 on success, -1
// when the text is not in the protected form, was sealed with another key, or
// does not fit out.
int pfUnprotectText(const char* hex, char* out, int outSize);
