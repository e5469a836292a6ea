#pragma once
#include "manager/model/ItemRef.h"

#include <cstdint>

// Entry flag: the entry is left out when its list is copied into the queue.
constexpr int32_t ENTRY_EXCLUDED = 1;

// One element of a list: an item reference and its playlink row.
struct PlayEntry {
    ItemRef item;        // the entry holds one reference on its item
    int32_t linkId = 0;  // row id in the playlink table; 0 while not stored
    int32_t flags = 0;   // ENTRY_EXCLUDED; other bits 0
    // Tells the entry apart from every other entry its list has held, in memory only:
    // given by the list when the entry enters it (0 outside a list). Unlike linkId it
    // does not depend on the store, which may have given no row to any entry.
    uint32_t key = 0;
};
