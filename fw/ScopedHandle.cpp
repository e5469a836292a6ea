#include "fw/ScopedHandle.h"
