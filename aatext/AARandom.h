#pragma once

// The one random source of the text effects (spray and noise).
// AARandom(n) is uniform over 0..n-1; AARandom(0) and below give 0.
int AARandom(int n);
// Restarts the sequence, so tests can repeat a run.
void AARandomize(unsigned seed);
