#include "app/Wiring.h"

#include "manager/MngrThr.h"
#include "managerui/MngrUi.h"
#include "player/MainFrame.h"

CMainFrame* NewPlayerWindow(SharedState& shared, AppServices* app, std::unique_ptr<FileList> files)
{
    auto manager = std::make_unique<CMngrThr>(shared, std::make_unique<CMngrUi>(app));
    return new CMainFrame(shared, std::move(manager), app, std::move(files));
}
