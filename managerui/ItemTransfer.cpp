// CItemTransfer: the clipboard commands, dragging rows out of the list, the item block.
#include "managerui/ItemTransfer.h"

#include "fw/OleDataSource.h"
#include "manager/MngrThr.h"
#include "manager/media/ItemFormat.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"
#include "managerui/MngrView.h"
#include "res/resource.h"

#include <memory>

namespace {

// A data source offering only the block under the item format.
ComPtr<COleDataSource> ItemSource(UINT itemFormat, UniqueGlobal block)
{
    // The source takes over the block. When no source could be made, the block is freed with this
    // parameter and the callers get null.
    ComPtr<COleDataSource> source = COleDataSource::Create();
    if (source) source->CacheGlobalData(static_cast<CLIPFORMAT>(itemFormat), std::move(block));
    return source;
}

}  // namespace

ItemRecord ItemRecordOf(const PlayItem& item)
{
    ItemRecord record;
    record.id = item.id;
    record.track = item.track;
    record.duration = item.duration;
    record.begin = item.begin;
    record.end = item.end;
    record.path.assign(item.path.begin(), item.path.end());
    record.title.assign(item.title.begin(), item.title.end());
    record.album.assign(item.album.begin(), item.album.end());
    record.artist.assign(item.artist.begin(), item.artist.end());
    return record;
}

// Makes a new object that carries the record's id but is not yet in the item table; ReadEntries
// passes it to Intern, which decides which object is used.
std::unique_ptr<PlayItem> PlayItemOf(const ItemRecord& record)
{
    auto item = std::make_unique<PlayItem>();
    item->id = record.id;
    item->track = record.track;
    item->duration = record.duration;
    item->begin = record.begin;
    item->end = record.end;
    item->path.assign(record.path.begin(), record.path.end());
    item->title.assign(record.title.begin(), record.title.end());
    item->album.assign(record.album.begin(), record.album.end());
    item->artist.assign(record.artist.begin(), record.artist.end());
    return item;
}

CItemTransfer::CItemTransfer(TransferSite& site)
    : site_(site), itemFormat_(ItemClipboardFormat()), dropTarget_(static_cast<DropHost&>(*this))
{
    dropTarget_.SetManagerMode(true);
}

CItemTransfer::~CItemTransfer()
{
    // The drop target refers to this object as its host, so it must be revoked before the members
    // go away.
    RevokeDropTarget();
}

bool CItemTransfer::RegisterDropTarget(HWND tabs)
{
    return dropTarget_.Register(tabs);
}

void CItemTransfer::RevokeDropTarget()
{
    dropTarget_.Revoke();
}

// Works in two passes: the sizes of all descriptions are added up, then each is written where the
// previous one ended. ItemDescriptionSize and WriteItemDescription must therefore agree on the
// length of a record, or the writing would run past the block.
UniqueGlobal CItemTransfer::WriteSelectedRows() const
{
    CMngrView& view = site_.View();
    const PlayList* shown = view.ShownList();
    if (!shown) return UniqueGlobal();
    std::vector<ItemRecord> records;
    for (const int32_t entry : view.SelectedEntries()) {
        // Skips selected indexes that lie outside the list, so the block can hold fewer items than
        // there are selected rows.
        if (entry >= 0 && static_cast<size_t>(entry) < shown->Count())
            records.push_back(ItemRecordOf(*shown->At(static_cast<size_t>(entry)).item));
    }
    if (records.empty()) return UniqueGlobal();
    size_t size = 0;
    for (const ItemRecord& record : records)
        size += ItemDescriptionSize(record);
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return UniqueGlobal();
    GlobalLockGuard lock(block.get());
    if (!lock) return UniqueGlobal();
    auto* out = lock.As<uint8_t>();
    for (const ItemRecord& record : records)
        out += WriteItemDescription(record, out);
    return block;
}

// Compares the block with the current selection pair by pair and in order, which works because
// WriteSelectedRows writes in the order of SelectedEntries. One differing count, index outside the
// list or field is enough for false.
bool CItemTransfer::BlockIsSelection(const uint8_t* data, size_t size) const
{
    std::vector<ItemRecord> records;
    if (!ReadItemBlock(data, size, records)) return false;
    CMngrView& view = site_.View();
    const PlayList* shown = view.ShownList();
    const std::vector<int32_t> entries = view.SelectedEntries();
    if (!shown || entries.size() != records.size()) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] < 0 || static_cast<size_t>(entries[i]) >= shown->Count()) return false;
        const ItemRecord own = ItemRecordOf(*shown->At(static_cast<size_t>(entries[i])).item);
        const ItemRecord& got = records[i];
        // Duration, title, album and artist are left out, so an item whose texts changed during
        // the drag still matches.
        if (own.id != got.id || own.track != got.track || own.begin != got.begin || own.end != got.end ||
            own.path != got.path)
            return false;
    }
    return true;
}

std::vector<PlayEntry> CItemTransfer::ReadEntries(HGLOBAL block)
{
    std::vector<PlayEntry> entries;
    GlobalLockGuard lock(block);
    if (!lock) return entries;
    std::vector<ItemRecord> records;
    // GlobalSize can be larger than the size asked for at allocation, so the reader may see extra
    // bytes after the last description. Its result is not checked, because the records read up to
    // a break are used.
    ReadItemBlock(lock.As<uint8_t>(), GlobalSize(block), records);
    for (const ItemRecord& record : records) {
        // An item already in memory under its id is used instead, with its own texts.
        PlayEntry entry;
        entry.item = ItemTable::Intern(PlayItemOf(record));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// With nothing to copy it returns early and the clipboard keeps its content.
void CItemTransfer::Copy()
{
    UniqueGlobal block = WriteSelectedRows();
    if (!block) return;
    ComPtr<COleDataSource> source = ItemSource(itemFormat_, std::move(block));
    if (source) source->SetClipboard();
}

void CItemTransfer::Cut()
{
    // Copy comes first, because it reads the rows that DeleteSelected then removes.
    Copy();
    site_.View().DeleteSelected(IDS_STEP_CUT);
}

void CItemTransfer::Paste()
{
    ComPtr<IDataObject> data;
    if (FAILED(OleGetClipboard(&data)) || !data) return;
    // In order of preference: the item format carries track, range and texts, which a plain file
    // list cannot. Only the first format on offer is used; if fetching it fails, the other is not
    // tried.
    const UINT formats[] = {itemFormat_, CF_HDROP};
    for (UINT format : formats) {
        FORMATETC request{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        if (data->QueryGetData(&request) != S_OK) continue;
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&request, &medium))) return;
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            if (format == itemFormat_)
                AddItems(medium.hGlobal, DROPEFFECT_COPY, nullptr);
            else
                AddFiles(static_cast<HDROP>(medium.hGlobal), nullptr);
        }
        // Frees the medium's memory, so AddItems and AddFiles must be done with the handle when
        // they return.
        ReleaseStgMedium(&medium);
        return;
    }
}

// Asks only for the formats on offer, without opening the clipboard, so it is cheap enough for
// updating a menu.
bool CItemTransfer::CanPaste() const
{
    return IsClipboardFormatAvailable(itemFormat_) || IsClipboardFormatAvailable(CF_HDROP);
}

// The block is written before the drag starts, so the drag carries the rows selected at that
// moment. DoDragDrop returns only when the drag has ended.
void CItemTransfer::BeginDrag()
{
    UniqueGlobal block = WriteSelectedRows();
    if (!block) return;
    ComPtr<COleDataSource> source = ItemSource(itemFormat_, std::move(block));
    if (!source) return;
    // A move is carried out by the drop target; the source has nothing left to do.
    source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
    // Removes the insertion mark however the drag ended, whether by a drop or cancelled.
    ShowMark(-1);
}
