#pragma once
// Read first by every source of the Windows build: <windows.h> once, then
// its macros that take names the program declares itself (MessageBox, MB_OK,
// IDYES, GetProfileInt, ...) undefined, so that no later include of it,
// through wxWidgets or our own, renames them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef MessageBox
#undef MB_OK
#undef MB_OKCANCEL
#undef MB_YESNOCANCEL
#undef MB_YESNO
#undef MB_ICONERROR
#undef MB_ICONQUESTION
#undef MB_ICONWARNING
#undef MB_ICONINFORMATION
#undef IDOK
#undef IDCANCEL
#undef IDYES
#undef IDNO
#undef GetProfileInt
#undef GetProfileString
#undef WriteProfileString
