#pragma once

// The first goods pick after login, which finds the batch index still loading or just loaded.
void registerFirstPick();
