// The product list ("ProductList.txt").
#include "economy/product.h"
#include "engine/random.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Door([&] {
        // A fixed seed, set anew for each input, makes a replay repeat the run.
        bm::Random random(7);
        for (const bm::Product& product : bm::Product::ParseDatabase(fuzz::Text(data, size), random)) {
            // Only NaN differs from itself; an infinite cost would pass.
            fuzz::Require(product.productionCost == product.productionCost);
        }
    });
    return 0;
}
