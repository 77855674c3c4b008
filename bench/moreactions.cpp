// The actions the operator waits for beyond those of benchmarks.cpp, each beside its raw twin.

#include "benchsupport.h"

void registerMoreActions() {}
