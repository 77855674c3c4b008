#pragma once
#include "domain/listquery.h"

class Database;

// What the main window's start actions ask of the database: the check before an entry page is
// left and the lists a page shows again when it is entered.

// True while working lines (x_djmxlsb) wait to be saved.
bool unsavedWorkingLines(Database &db);

// Every working line, in entry order (the entry tabs' grid).
BoundQuery workingLinesList();
// Every registration certificate number, in entry order (the catalogue grid).
BoundQuery certificatesList();
