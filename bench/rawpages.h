#pragma once
// The raw twin of entering one of the main window's pages: the page as plain Qt shows it, its
// grids filled with the screens a raw pass reads, made current in a plain tab widget and
// painted.
#include "benchsupport.h"

#include <vector>

namespace RawPages
{

// The twin of entering sheet (a page of the main window): a plain-Qt copy of the page, made
// once untimed from the page as the program lays it out (the same controls with their texts at
// the same places, a plain table for each grid with its columns), in a plain tab widget with the
// main window's tabs. Each pass reads its screens with pass, lists them in the copy's tables
// (grids: the program's grids they fill, in the order the pass reads them; null for a screen
// the page does not show) and makes the page current from an empty one, painted. The copy has no
// layouts to run: its controls keep the places the program's layouts gave them.
Bench enterPage(const char *sheet, std::vector<const char *> grids, const RawPass &pass);

} // namespace RawPages
