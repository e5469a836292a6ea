#include "manager/model/ItemRef.h"

#include "manager/model/ItemTable.h"

void ItemRef::reset()
{
    if (PlayItem* item = std::exchange(item_, nullptr)) ItemTable::Release(item);
}
