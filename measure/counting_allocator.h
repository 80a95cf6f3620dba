#pragma once
// Counts calls of the global operator new between start and stop. Linking this in replaces
// the global allocation functions of the whole binary.

void StartCountingAllocations();
// Stops counting and returns the allocations since the start.
long StopCountingAllocations();
