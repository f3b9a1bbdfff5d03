/*
 * Backend for plain disk files: nothing to write back, storage always available.
 */
#include "engine/storage/PersistentStorage.h"

namespace engine {

void PersistentStorage::Flush() {}

bool PersistentStorage::Available() { return true; }

}  // namespace engine
