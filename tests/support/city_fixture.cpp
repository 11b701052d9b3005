// The city fixture is header-only (the benchmarks use it without the test support library);
// compiling it here on its own keeps the header self-contained.
#include "support/city_fixture.h"
