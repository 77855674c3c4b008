#pragma once

// The program block: settings, windows, login, event loop, settings written at the end.
int runApplication(int argc, char **argv);
