#pragma once
// APEv2 (and APEv1) tags, found by their footer at the end of a file.
#include "manager/media/TagInfo.h"
#include "manager/media/TagSource.h"

#include <cstdint>

// Reads the APE tag whose footer ends at offset end of the file. True when a footer is
// there.
bool ReadApe(TagSource& source, uint64_t end, TagInfo& info);
