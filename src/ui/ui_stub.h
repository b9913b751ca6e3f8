// Stand-ins for the interface calls the shell makes before the dialog
// toolkit exists. The interface replaces this file.
#pragma once

// Modal message box (kind 1 OK, 2 OK/Cancel, 3 Yes/No); 1 only for Yes.
int apMessageBox(const char* text, const char* caption, int kind);
