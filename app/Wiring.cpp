#include "app/Wiring.h"

#include "app/ShellTaskbarList.h"
#include "app/SystemMediaControls.h"
#include "manager/MngrThr.h"
#include "managerui/MngrUi.h"
#include "player/MainFrame.h"

SystemParts RealSystemParts()
{
    SystemParts parts;
    parts.mediaControls = std::make_unique<SystemMediaControls>();
    parts.taskbar = &ShellTaskbarList::New;
    return parts;
}

CMainFrame* NewPlayerWindow(SharedState& shared, AppServices* app, std::unique_ptr<FileList> files, SystemParts parts)
{
    auto manager = std::make_unique<CMngrThr>(shared, std::make_unique<CMngrUi>(app, std::move(parts.taskbar)));
    return new CMainFrame(shared, std::move(manager), app, std::move(files), std::move(parts.mediaControls));
}
