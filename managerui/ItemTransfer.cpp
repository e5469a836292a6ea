#include "managerui/ItemTransfer.h"

CItemTransfer::CItemTransfer(TransferSite& site) : site_(site) {}

CItemTransfer::~CItemTransfer() = default;

bool CItemTransfer::RegisterDropTarget(HWND)
{
    return false;
}

void CItemTransfer::RevokeDropTarget() {}

void CItemTransfer::Copy() {}

void CItemTransfer::Cut() {}

void CItemTransfer::Paste() {}

bool CItemTransfer::CanPaste() const
{
    return false;
}

void CItemTransfer::BeginDrag() {}
