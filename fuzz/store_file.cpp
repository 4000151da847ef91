// The saved-progress file: whatever is in it, the store loads defaults or a whole state.
#include "FuzzSupport.h"
#include "Mutations.h"
#include "engine/store/KeyValueStore.h"

// More entries, and values at the limits of an int.
extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    return fuzz::mutateText(data, size, maxSize, seed, {{"\nround7=int:2147483647", ""}});
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::quietEngine();
    const std::string path = fuzz::writeInput("store.txt", data, size);
    {
        engine::KeyValueStore store(path);
        store.getBool("round1", false);
        store.getInt("titpkey", 0);
        store.setInt("titpkey", 2);
        store.flush();
    }
    engine::KeyValueStore again(path);
    if (again.getInt("titpkey", 0) != 2)
        __builtin_trap();  // a flush always round-trips
    // A damaged store is kept aside under a new name each time: each input starts without
    // them, or the search for a free name would slow every run down.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
        if (entry.path().filename().string().starts_with("store.txt.corrupt-"))
            std::filesystem::remove(entry.path());
    }
    return 0;
}
