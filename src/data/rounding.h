#pragma once

// Rounds x to n decimals: x * 10^n in extended precision, to the nearest integer with ties to
// even, divided back. roundToDecimals(2, 0.125) is 0.12; roundToDecimals(0, 2.5) is 2. n below
// 0 counts as 0; NaN, infinities and values too large to carry n decimals come back unchanged.
double roundToDecimals(int n, double x);
