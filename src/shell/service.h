// The hand-overs to the online service's own programs from the main menu:
// Play in a plain start, account creation and the service's web page. Each
// shows the main menu again afterwards.
#pragma once

// Play in a plain start (launch mode 0): hands the player to the service,
// which starts the client again with launch parameters.
void wsStartService();
// Create Account: hands the program's folder to the service's launcher.
void wsCreateAccount(const char* programFolder);
// Web Page: the service's web page in the desktop's browser.
void wsOpenWebPage();
