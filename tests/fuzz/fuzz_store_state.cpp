// The stand-in store's state file, and a purchase record handed back to consume.
#include "tests/fuzz/FuzzSupport.h"
#include "velk/StandInStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    fuzz::writeInput(data, size, "standin_store.json");
    velk::StandInStore::reset();
    auto& store = velk::StandInStore::getInstance();
    (void)store.getUnfinishedPurchases();
    (void)store.getPendingPurchases();
    store.consumePurchase(std::string(fuzz::asText(data, size)), nullptr);
    velk::StandInStore::reset();
    fuzz::clearWritableFolder();
    return 0;
}
