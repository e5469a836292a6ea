#include "manager/ItemRef.h"

#include "manager/ItemTable.h"

void ItemRef::reset()
{
    if (PlayItem* item = std::exchange(item_, nullptr)) ItemTable::Release(item);
}
