#pragma once
// sanma.exe is a windowed program, which Windows starts with no console: the command-line
// modes call this first, so they write to the console of the terminal they were started from
// (or to the file or pipe their output is redirected to), in UTF-8 as they write it.
// Windows only; kept apart so <windows.h> and its macros reach no other file.
void useStartingConsole();
