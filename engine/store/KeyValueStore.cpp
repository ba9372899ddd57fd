#include "engine/store/KeyValueStore.h"

#include "engine/store/MemoryStore.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& CurrentStore() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}

} // namespace

KeyValueStore& Store::Current() {
    return *CurrentStore();
}

std::unique_ptr<KeyValueStore> Store::Install(std::unique_ptr<KeyValueStore> store) {
    if (!store) {
        store = std::make_unique<MemoryStore>();
    }
    std::swap(CurrentStore(), store);
    return store;
}

ScopedMemoryStore::ScopedMemoryStore() : previous_(Store::Install(nullptr)) {}

ScopedMemoryStore::~ScopedMemoryStore() {
    Store::Install(std::move(previous_));
}

} // namespace engine
